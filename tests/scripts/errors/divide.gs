// Integer division by zero is a script error that stops the script.
func main(arg)
{
    println("start");
    y = 5 % 0;
    println("never");
}
// expect: start
// expect-status: 20
// expect-err: GS_ERROR:   DIVIDEBYZERO, fn=main, line=5
