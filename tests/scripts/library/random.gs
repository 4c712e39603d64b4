// The random generator starts from state 1 and can be seeded back to it.
func main(arg)
{
    a = gs_rand(32768);
    b = gs_rand(32768);
    gs_srand(1);
    println(a, " ", b, " ", gs_rand(32768), " ", gs_rand(32768));
    println(gs_rand(0));
    f = gs_frand(2.0);
    println(f >= 0.0 && f <= 2.0);
    t1 = gs_time();
    t2 = gs_time();
    println(t2 - t1 >= 0);
}
// expect: 41 18467 41 18467
// expect: 0
// expect: 1
// expect: 1
