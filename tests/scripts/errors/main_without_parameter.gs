// main is called with one argument; a main without parameters cannot take it.
func main()
{
    println("never");
}
// expect-status: 12
// expect-err: GS_ERROR:   BADARGCOUNT
// expect-err: GS_DESC:    0, 1, ""
