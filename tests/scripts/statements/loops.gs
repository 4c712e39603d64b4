// while, do, for, break, continue and goto.
func main(arg)
{
    i = 0;
    while (i < 3) { println("while ", i); i++; }
    do { i--; } while (i > 0)
    println("do ", i);
    for (i = 0; i < 10; i++)
    {
        if (i == 1) continue;
        if (i == 3) break;
        println("for ", i);
    }
    n = 0;
    while (1) { n += 5; if (n > 12) break; }
    println("n ", n);
    k = 0;
again:
    k++;
    if (k < 4) goto again;
    goto done;
    println("skipped");
done:
    println("k ", k);
}
// expect: while 0
// expect: while 1
// expect: while 2
// expect: do 0
// expect: for 0
// expect: for 2
// expect: n 15
// expect: k 4
