// Float division by zero, of either sign, is a script error too.
func main(arg)
{
    y = 1.0 / -0.0;
}
// expect-status: 20
// expect-err: GS_ERROR:   DIVIDEBYZERO, fn=main, line=4
