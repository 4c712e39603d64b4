// Table functions, table sums and lookups by name and index.
int counter;
func main(arg)
{
    t = {1, 2, 3, 4};
    tabdel(&t, 1, 2);
    println(t, " ", tabsize(&t));
    tabins(&t, 1, 2);
    tabadd(&t, 1);
    println(t);
    tabresize(&t, 1);
    println(t);
    tabdel(&t, 0, -1);
    println(t, " ", sizeof(t));
    u = {"a"} + {"b", {1}};
    println(u);
    println(gs_gid("counter") >= 0, " ", gs_gidname(gs_gid("counter")), " ", gs_fidname(gs_fid("main")), " ", gs_fid("nothing"), " ", gs_fid(""));
    counter = 5;
    var(gs_gid("counter")) += 1;
    println(counter);
}
// expect: [1,4] 2
// expect: [1,NUL,NUL,4,NUL]
// expect: [1]
// expect: [] 0
// expect: [a,b,[1]]
// expect: 1 counter main -1 -1
// expect: 6
