// Compile errors: the same function defined twice.
func f() {}
func f() {}
// expect-status: 5
// expect-err: GS_ERROR:   REDECLARATION, fn=unknown, line=
// expect-err: GS_DESC:    2, 2, "f"
