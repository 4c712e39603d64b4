// Conversions between types, with and without formats.
func main(arg)
{
    println((str)255, " ", (str "%04X")255, " ", (int)"0x1F", " ", (int)"abc");
    println((int)2.9, " ", (int)-2.9, " ", (float)3, " ", (str)1.5);
    println((int "%x")"ff", " ", (float)"2.5");
    println((str "%s %s")1, "|", (str)tab(2), "|");
    s = str(10);
    println(sizeof(s), " ", strlen(s));
    s = s + "ab";
    e = VOID + str(4);
    println(s, " ", sizeof(s), " ", sizeof(e));
    t = tab(3);
    println(t);
}
// expect: 255 00FF 31 0
// expect: 2 -2 3.000000 1.500000
// expect: 255 2.500000
// expect: VOID|VOID|
// expect: 10 0
// expect: ab 3 1
// expect: [NUL,NUL,NUL]
