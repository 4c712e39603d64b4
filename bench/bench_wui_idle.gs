// An idle dialog for bench/bench_wui_idle.sh: one coloured page, shown, then
// nothing more to do.
func main(arg)
{
    DlgOpen("idle", WS_POPUP, 100, 80, 240, 315);
    ItemNew();
    ItemSet(IITYPE, IITYPE_COLOR, 0, 0, 0, 0, 240, 315, 0, 0x805020);
    DlgVisible(1);
    DlgRepaint();
}
