// sieve: the primes below 1,000,000 by the sieve of Eratosthenes, 3 rounds;
// the marking runs in a function that takes the table by reference and
// counts with while loops.
// Measures: while loops, stores through a reference, locals.

func mark(t, n)
{
	count = 0;
	i = 2;
	while (i < n) {
		if ((*t)[i] == 0) {
			count++;
			j = i * 2;
			while (j < n) {
				(*t)[j] = 1;
				j += i;
			}
		}
		i++;
	}
	return count;
}

func main(args)
{
	t0 = gs_time();
	n = 1000000;
	acc = 0;
	for (r = 0; r < 3; r++) {
		t = tab(n);
		for (k = 0; k < n; k++) t[k] = 0;
		acc = acc + mark(&t, n) + r;
	}
	t1 = gs_time();
	println("sieve checksum ", acc);
	println("sieve ms ", t1 - t0);
}
