// The file library through the runner: files, INI values, the walk and the
// folders, all in a folder of the script's own that it removes again.
func leftovers()
{
    gs_filedelete("files_tmp/lines.txt");
    gs_filedelete("files_tmp/game.ini");
    gs_directorydelete("files_tmp/sub");
    gs_directorydelete("files_tmp");
}
func cb(name, folder) { println(name, " ", folder); }
func main(arg)
{
    leftovers();
    gs_directorycreate("files_tmp");
    println(gs_directoryset("FILES_TMP"));
    f = gs_fileopen("Lines.txt", 1);
    println(gs_filewritetext("ab", f), gs_filewritetext(VOID, f), gs_filewritetext("c", f));
    println(gs_filetell(f), " ", gs_fileclose(f));
    f = gs_fileopen("lines.TXT", 0);
    s = "";
    for (i = 0; i < 4; i++) println(gs_filereadtext(&s, f), " [", s, "]");
    gs_fileclose(f);
    gs_inisetint("game.ini", "Video", "width", 0x280);
    gs_inisetstr("game.ini", "Video", "name", "Vorbo");
    w = 0;
    n = "none";
    println(gs_inigetint("game.ini", "video", "WIDTH", &w), " ", w, " ", gs_inigetstr("GAME.INI", "VIDEO", "name", &n), " ", n);
    gs_directorycreate("Sub");
    gs_filefind("", "cb", 1);
    println(strempty(gs_fileinfo("sub")), " ", strempty(gs_fileinfo("game.ini")));
    println(gs_filedelete("lines.txt"), gs_filedelete("game.ini"), gs_directorydelete("sub"), gs_filedelete("game.ini"));
    gs_directoryset("..");
    println(gs_directorydelete("files_tmp"));
}
// expect: 1
// expect: 111
// expect: 9 1
// expect: 1 [ab]
// expect: 0 []
// expect: 1 [c]
// expect: 0 []
// expect: 1 640 1 Vorbo
// expect: game.ini 0
// expect: lines.txt 0
// expect: sub 1
// expect: 1 0
// expect: 1110
// expect: 1
