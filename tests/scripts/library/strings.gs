// The string functions of the default library.
func main(arg)
{
    println(strpos("vorbo.exe", ".exe"), " ", strpos("install.exe", "install"), " ", strpos("abc", "c", 9));
    println(strpos("aXbX", "X", 2), " ", strpos("abc", ""), " ", strpos(VOID, "a"));
    parts = strexplode("en, fr,de", ',');
    println(sizeof(parts), "|", parts[1], "|", strtrim(parts[1], " \t"), "|");
    one = strexplode("", ',');
    none = strexplode(VOID, ',');
    println(sizeof(one), " ", sizeof(none), " ", strexplode("a,,b", ','));
    println(strimplode({"a", "b", 3}, ','), " ", strimplode({}, ','), "|");
    println(strsub("hello", 1, 3), "|", strsub("hello", 2), "|", strsub("hello", 1, 0), "|", strsub("hello", 5), "|");
    println(strskip("   ab", " "), " ", strskip("   ", " "), " ", strchr("a-b=c", "=-"), " ", strchr("abc", ""));
    println(strlwr("MiXeD 123"), " ", strupr("MiXeD 123"), " ", strlen("four"), " ", strlen(VOID));
    s = "";
    println(strempty(s), strempty(&s), strempty("x"), strempty(VOID));
    println(strtrim("xxhixx", "x"), "|", strtrim("xxxx", "x"), "|", strtrim("keep", VOID), "|");
}
// expect: 5 0 -1
// expect: 3 0 -1
// expect: 3| fr|fr|
// expect: 1 0 [a,,b]
// expect: a,b, |
// expect: ell|llo||VOID|
// expect: 3 3 1 -1
// expect: mixed 123 MIXED 123 4 0
// expect: 1101
// expect: hi||keep|
