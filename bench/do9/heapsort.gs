// heapsort: sorts 100,000 pseudo-random integers with a heap sort whose
// sift-down takes the table by reference (sift(&a, ...), indexing (*a)[i]).
// Measures: indexing through a reference, while loops, calls with a reference.

func sift(a, root, end)
{
	while (1) {
		child = root * 2 + 1;
		if (child > end) return;
		if (child < end) {
			if ((*a)[child] < (*a)[child + 1]) child++;
		}
		if ((*a)[root] >= (*a)[child]) return;
		t = (*a)[root];
		(*a)[root] = (*a)[child];
		(*a)[child] = t;
		root = child;
	}
}

func main(args)
{
	t0 = gs_time();
	n = 100000;
	a = tab(n);
	x = 12345;
	for (i = 0; i < n; i++) {
		x = (x * 1103515245 + 12345) & 0x7FFFFFFF;
		a[i] = x >> 8;
	}
	for (s = n / 2 - 1; s >= 0; s--) sift(&a, s, n - 1);
	for (e = n - 1; e > 0; e--) {
		t = a[0];
		a[0] = a[e];
		a[e] = t;
		sift(&a, 0, e - 1);
	}
	h = 0;
	for (i = 0; i < n; i++) h = (h * 31 + a[i]) & 0xFFFFFF;
	t1 = gs_time();
	println("heapsort checksum ", a[0], " ", a[n - 1], " ", h);
	println("heapsort ms ", t1 - t0);
}
