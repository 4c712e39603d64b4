// A syntax error stops the compilation with the parser's message and line.
func main(arg)
{
    x = 1 +;
}
// expect-status: 3
// expect-err: GS_ERROR:   PARSER, fn=unknown, line=4, file="syntax.gs"
// expect-err: GS_DESC:    0, 0, "parse error"
