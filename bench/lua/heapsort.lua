-- heapsort: sorts 100,000 pseudo-random integers with a heap sort whose
-- sift-down takes the table (a reference in Lua), 1-based.
local function sift(a, root, last)
  while true do
    local child = root * 2
    if child > last then return end
    if child < last then
      if a[child] < a[child + 1] then child = child + 1 end
    end
    if a[root] >= a[child] then return end
    local t = a[root]
    a[root] = a[child]
    a[child] = t
    root = child
  end
end

local t0 = os.clock()
local n = 100000
local a = {}
local x = 12345
for i = 1, n do
  x = (x * 1103515245 + 12345) & 0x7FFFFFFF
  a[i] = x >> 8
end
for s = n // 2, 1, -1 do sift(a, s, n) end
for e = n, 2, -1 do
  a[1], a[e] = a[e], a[1]
  sift(a, 1, e - 1)
end
local h = 0
for i = 1, n do h = (h * 31 + a[i]) & 0xFFFFFF end
local t1 = os.clock()
print(("heapsort checksum %d %d %d"):format(a[1], a[n], h))
print(("heapsort ms %d"):format((t1 - t0) * 1000 // 1))
