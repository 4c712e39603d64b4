// Binding of the operators, including the conditional, which takes only the
// operand right before '?' as its condition.
func main(arg)
{
    a = 1; b = 0; c = 10; d = 20;
    println(1 + 2 * 3, " ", (1 + 2) * 3, " ", 10 - 4 - 3, " ", 2 * 3 % 4);
    println(1 < 2 == 1, " ", 1 | 2 ^ 3 & 4, " ", 1 << 2 + 1);
    println(a + b ? c : d);
    println(a ? c : d * 2);
    println(b ? c : d * 2);
    println(a ? b ? 1 : 2 : 3);
    println(b ? 1 : a ? 2 : 3);
    println(-a ? c : d);
    println(a || b ? 0 : 0);
    println(!b && a, " ", !a || b);
    println(1 == 1 && 2 == 2);
    println(a ? b : c * d);
}
// expect: 7 9 3 2
// expect: 1 3 8
// expect: 21
// expect: 10
// expect: 40
// expect: 2
// expect: 2
// expect: -10
// expect: 1
// expect: 1 0
// expect: 1
// expect: 0
