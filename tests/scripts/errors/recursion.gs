// Runaway recursion ends the run as a stack overflow instead of crashing.
func down(n) { return down(n + 1); }
func main(arg)
{
    down(0);
}
// expect-status: 16
// expect-err: GS_ERROR:   STACKOVERFLOW, fn=down
