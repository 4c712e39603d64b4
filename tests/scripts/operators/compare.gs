// Comparisons of each type, and truth of each type.
func main(arg)
{
    println(1 == 1, 1 != 1, 2 < 3, 3 <= 3, 4 > 5, 5 >= 6);
    println(1.5 == 1.5, 0.0 == -0.0, 1.0 < 2.0);
    println("ab" == "ab", "ab" != "ac", VOID == VOID, VOID == "");
    println(NULL == NULL);
    if ("") println("empty string is true");
    if (VOID) println("never"); else println("void is false");
    if (0.0) println("never"); else println("zero float is false");
    t = tab(0);
    if (t) println("never"); else println("empty table is false");
}
// expect: 101100
// expect: 111
// expect: 1110
// expect: 1
// expect: empty string is true
// expect: void is false
// expect: zero float is false
// expect: empty table is false
