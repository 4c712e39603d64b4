// records: 300 rounds over 500 names: each record line is built by calls
// that take strings by value and the table by reference, then read back with
// the string library.
// Measures: calls with string and table arguments, string building, strpos.

func field(name, value)
{
	return name + "=" + value + ";";
}

func record(t, i)
{
	return field("id", (str)i) + field("name", (*t)[i]) + field("len", (str)strlen((*t)[i]));
}

func main(args)
{
	t0 = gs_time();
	names = tab(500);
	for (i = 0; i < 500; i++) names[i] = "item" + (str)(i * 37 % 1000);
	acc = 0;
	for (r = 0; r < 300; r++) {
		for (i = 0; i < 500; i++) {
			line = record(&names, i);
			k = strpos(line, "name=");
			acc = (acc + strlen(line) * 7 + k + line[[k + 5]]) & 0xFFFFFF;
		}
	}
	t1 = gs_time();
	println("records checksum ", acc);
	println("records ms ", t1 - t0);
}
