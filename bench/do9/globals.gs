// globals: Collatz sequence lengths of 1 ... 59,999 counted in while loops;
// the totals live in globals that every call updates.
// Measures: while loops over locals, global reads and writes, calls.

var steps, longest, longestfrom;

func collatz(n)
{
	start = n;
	len = 0;
	while (n != 1) {
		if (n & 1) n = n * 3 + 1;
		else n = n >> 1;
		len++;
	}
	steps += len;
	if (len > longest) {
		longest = len;
		longestfrom = start;
	}
}

func main(args)
{
	t0 = gs_time();
	steps = 0;
	longest = 0;
	longestfrom = 0;
	i = 1;
	while (i < 60000) {
		collatz(i);
		i++;
	}
	t1 = gs_time();
	println("globals checksum ", steps, " ", longest, " ", longestfrom);
	println("globals ms ", t1 - t0);
}
