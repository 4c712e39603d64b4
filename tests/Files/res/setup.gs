func main(p)
{
    println("setup");
}
