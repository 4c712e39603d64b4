// Calls, optional parameters, recursion, return values and dynamic calls.
func fact(n) { if (n < 2) return 1; return n * fact(n - 1); }
func opt(a, b)
{
    if (?b) return a + b;
    return a;
}
func early() { return; println("never"); }
func twice(x) { return later(x) * 2; }
func later(x) { return x + 1; }

func main(arg)
{
    println(fact(10));
    println(opt(1), " ", opt(1, 2));
    r = early();
    println(?r);
    println(twice(4));
    id = gs_fid("later");
    println(call(41, id));
    println("[", arg, "]");
}
// args: hello world
// expect: 3628800
// expect: 1 3
// expect: 0
// expect: 10
// expect: 42
// expect: [hello world]
