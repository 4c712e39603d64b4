// Loops inside loops: break and continue act on the innermost loop only,
// goto leaves or restarts any of them.
func main(arg)
{
    for (i = 0; i < 3; i++)
    {
        for (j = 0; j < 3; j++)
        {
            if (j == i) continue;
            if (j > i) break;
            println("for ", i, " ", j);
        }
    }
// expect: for 1 0
// expect: for 2 0
// expect: for 2 1

    n = 0;
    do
    {
        k = 0;
        while (1)
        {
            k++;
            if (k % 2) continue;
            if (k > 4) break;
            n += k;
        }
        println("while in do ", k, " ", n);
    } while (n < 10)
// expect: while in do 6 6
// expect: while in do 6 12

    for (i = 1; i <= 3; i++)
    {
        m = 0;
        do
        {
            m++;
            if (m == i) break;
        } while (m < 10)
        if (i == 2) continue;
        println("do in for ", i, " ", m);
    }
// expect: do in for 1 1
// expect: do in for 3 3

    for (i = 0; i < 3; i++)
    {
        j = 0;
        while (j < 3)
        {
            j++;
            for (k = 0; k < 3; k++)
            {
                if (k == 1) break;
                if (i == j) continue;
                println("three deep ", i, " ", j, " ", k);
            }
            if (j == 2) break;
        }
    }
// expect: three deep 0 1 0
// expect: three deep 0 2 0
// expect: three deep 1 2 0
// expect: three deep 2 1 0

    for (i = 0; i < 5; i++)
    {
        for (j = 0; j < 5; j++)
        {
            if (i * j == 6) goto found;
        }
    }
    println("not found");
found:
    println("found ", i, " ", j);
// expect: found 2 3

    count = 0;
    for (i = 0; i < 3; i++)
    {
        j = 0;
again:
        j++;
        if (j < 3) goto again;
        count += j;
    }
    println("count ", count);
// expect: count 9

    for (i = 0; i < 3; i++)
    {
        for (j = 0; j < 3; j++)
        {
            if (j == 1) goto next;
            println("before next ", i, " ", j);
        }
next:
        println("next ", i);
    }
// expect: before next 0 0
// expect: next 0
// expect: before next 1 0
// expect: next 1
// expect: before next 2 0
// expect: next 2
}
