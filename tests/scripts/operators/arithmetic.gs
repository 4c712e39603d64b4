// Integer and float arithmetic, wrapping, shifts and bit operations.
func main(arg)
{
    println(7 / 2, " ", -7 / 2, " ", -7 % 2, " ", 7 % -2);
    println(2147483647 + 1);
    println(-2147483647 - 1);
    println((-2147483647 - 1) / -1, " ", (-2147483647 - 1) % -1);
    println(-1 >> 28, " ", 1 << 33, " ", 1 << -1);
    println(6 & 3, " ", 6 | 3, " ", 6 ^ 3, " ", ~0);
    println(1.5 + 2.25, " ", 1.0 / 4.0, " ", 7.5 % 2.0);
    println(-(3), " ", -2.5);
    x = 10; x -= 3; x *= 2; x /= 4; x %= 3; x <<= 4; x >>= 1; x |= 1; x &= 13; x ^= 2;
    println(x);
}
// expect: 3 -3 -1 1
// expect: -2147483648
// expect: -2147483648
// expect: -2147483648 0
// expect: 15 2 -2147483648
// expect: 2 7 5 -1
// expect: 3.750000 0.250000 1.500000
// expect: -3 -2.500000
// expect: 3
