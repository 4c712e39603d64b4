// Assigning another type to a variable is refused and leaves it unchanged.
func main(arg)
{
    i = 1;
    i = "text";
}
// expect-status: 9
// expect-err: GS_ERROR:   BADTYPE, fn=main, line=5
// expect-err: GS_DESC:    1, 3, ""
