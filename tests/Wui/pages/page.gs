// A skinned dialog of two pages built through the UI functions: a shaped
// background, a title, framed push buttons with tooltips and an edit item.
// The buttons' commands rebuild the page; "Done" prints what was typed and
// closes the dialog. The pictures are the tests' skin (background.png,
// button.png) in the current folder.
ptr dlg;
int bg;
int button;
int font;
int edit;

func main(arg)
{
    dlg = DlgOpen("Page", WS_POPUP | WS_CLIPCHILDREN, 100, 80, 240, 315);
    bg = ResBitmap("background.png");
    button = ResBitmap("button.png");
    font = ResFont("Arial", 0, 16, BOLD);
    DlgSetRgn(bg, 0xFF00FF);
    first();
    DlgVisible(1);
    println("opened ", arg);
}

func background()
{
    ItemNew();
    ItemSet(IITYPE, IITYPE_IMG);
    ItemSet(IIRECT, 0, 0, 240, 315);
    ItemSet(IIIMGRES, bg);
    ItemSet(IIIMGMAP, 0, 0, 240, 315);
}

func title(t)
{
    println("page: ", t);
    ItemNew();
    ItemSet(IITYPE, IITYPE_TEXT);
    ItemSet(IIRECT, 20, 76, 220, 110);
    ItemSet(IITEXT, t, 0xFFFFFF);
    ItemSet(IITXTRES, font, IIALIGN_CENTERX + IIALIGN_CENTERY);
}

// Type, visibility, interactivity and rectangle in one call.
func pushbutton(y, t, tip, cmd)
{
    ItemNew();
    ItemSet(IITYPE, IITYPE_BUTTON, 0, 1, 70, y, 170, y + 34);
    ItemSet(IIIMGRES, button, 1);
    ItemSet(IIIMGMAP, 0, 0, 34, 34);
    ItemSet(IIIMGBORDER, 4, 4, 4, 4);
    ItemSet(IIIMGWRAP, IIWRAP_STRETCH);
    ItemSet(IIIMGWRAPTOP, IIWRAP_STRETCH);
    ItemSet(IIIMGWRAPBOTTOM, IIWRAP_STRETCH);
    ItemSet(IITEXT, t, 0xFFFFFF, 0x00DCFF);
    ItemSet(IITXTRES, font, IIALIGN_CENTERX + IIALIGN_CENTERY);
    ItemSet(IITOOLTIP, tip);
    ItemSet(IIBUTCMDTEXT, cmd);
}

func first()
{
    DlgSelect(dlg);
    DlgClear();
    background();
    title("First page");
    edit = ItemNew("cWUIItemEdit");
    ItemSet(IIRECT, 30, 40, 210, 62);
    ItemBuild();
    ItemSet(IITXTRES, font);
    ItemSet(IITEXT, "name");
    pushbutton(120, "Next", "The second page", "second();");
    pushbutton(170, "Done", "Print and close", "done();");
    DlgRepaint();
}

func second()
{
    DlgSelect(dlg);
    DlgClear();
    background();
    title("Second page");
    pushbutton(120, "Back", "The first page", "first();");
    DlgRepaint();
}

func done()
{
    DlgSelect(dlg);
    ItemSelect(edit);
    println("typed: ", ItemGetText(IITEXT));
    DlgClose();
}
