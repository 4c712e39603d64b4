// Two dialogs shown at once, then closed: "top" two top-level dialogs, "owned"
// a popup owned by the first, "child" a child dialog inside the first. The
// runner ends once both closes have been handled.
func main(shape)
{
    first = DlgOpen("First", WS_POPUP, 100, 80, 200, 150);
    DlgVisible(1);
    if (shape == "top") second = DlgOpen("Second", WS_POPUP, 400, 80, 200, 150);
    if (shape == "owned") second = DlgOpen("Second", WS_POPUP, 400, 80, 200, 150, first);
    if (shape == "child") second = DlgOpen("Second", WS_CHILD, 20, 20, 100, 60, first);
    DlgVisible(1);
    println("shown ", shape);
    DlgClose();
    DlgSelect(first);
    DlgClose();
}
