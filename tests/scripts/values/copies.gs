// Strings and tables are copied deeply; & makes a reference.
func grow(t) { tabadd(&t, 1); return sizeof(t); }
func setref(r) { *r = 99; }
func main(arg)
{
    a = {1, "x", {2.5}};
    b = a;
    b[1] = "changed";
    b[2][0] = 7.0;
    println(a, " ", b);
    println(grow(a), " ", sizeof(a));
    n = 1;
    setref(&n);
    println(n);
    s = "abc";
    s[[0]] = 'X';
    println(s, " ", s[[1]], " ", sizeof(s));
    e = "é";
    println(e[[0]]);
    r = &a[0];
    *r = 5;
    println(a[0]);
    f = 1.5;
    p = NULL;
    println(typeof(n), typeof(a), typeof(s), typeof(r), typeof(f), typeof(p), typeof(q));
}
// expect: [1,x,[2.500000]] [1,changed,[7.000000]]
// expect: 4 3
// expect: 99
// expect: Xbc 98 4
// expect: -61
// expect: 5
// expect: 1435260
