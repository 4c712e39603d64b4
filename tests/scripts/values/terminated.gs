// A string's last byte may be written like any other, and the text still
// ends inside its buffer: every reader sees the written byte and stops there.
func main(arg)
{
    b = "ab";
    b[[2]] = 'c';
    println(strlen(&b), " ", strpos(&b, "c"), " ", strupr(&b), " ", &b);
    j = "a" + "b";
    j[[2]] = 'd';
    println(strlen(&j), " ", &j);
    t = {"xy"};
    t[0][[2]] = 'z';
    println(strlen(&t[0]), " ", t);
    f = gs_fileopen("terminated.tmp", 1);
    gs_filewritetext("123456789012345678901234567890123456789012345678901234567890123", f);
    gs_fileclose(f);
    f = gs_fileopen("terminated.tmp", 0);
    line = "";
    gs_filereadtext(&line, f);
    gs_fileclose(f);
    gs_filedelete("terminated.tmp");
    line[[63]] = '!';
    println(strlen(&line), " ", strsub(&line, 60));
}
// expect: 3 2 ABC @abc
// expect: 3 @abd
// expect: 3 [xyz]
// expect: 64 123!
