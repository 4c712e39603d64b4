// A value that refers to itself is written once: the reference back into what
// is being written shows as "...".
func main(arg)
{
    x = NUL;
    x = &x;
    println(x);
    t = tab(2);
    t[0] = &t;
    t[1] = 5;
    println(t);
    println(&t);
}
// expect: @@...
// expect: [@[@...,5],5]
// expect: @[@...,5]
