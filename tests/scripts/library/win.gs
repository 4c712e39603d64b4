// The Windows library through the runner: its constants, a harmless launch,
// the command line, a beep, and an argument error that ends the run.
func main(arg)
{
    println(MB_OK, " ", MB_YESNO | MB_ICONQUESTION, " ", MB_SYSTEMMODAL, " ", IDYES, " ", IDNO);
    println(gs_launch("/bin/true"), " ", gs_launch("no such program"));
    c = gs_commandline();
    println(strsub(c, strlen(c) - 9));
    println(gs_messagebeep(MB_ICONERROR), " ", gs_messagebeep());
    println(gs_shell(5));
}
// expect: 0 36 4096 6 7
// expect: 1 0
// expect: win.gs ""
// expect: 1 1
// expect-status: 9
// expect-err: GS_ERROR:   BADTYPE, fn=gs_shell
// expect-err: CALLSTACK:  gs_shell:-1 < main:10
