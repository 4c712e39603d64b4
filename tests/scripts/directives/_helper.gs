// Included by defines.gs.
func helped(x) { return x * 2; }
