// Calling a function that was never defined.
func main(arg)
{
    missing(1);
}
// expect-status: 19
// expect-err: GS_ERROR:   UNKNOWNFUNC, fn=main, line=4
// expect-err: , 0, "missing"
