-- globals: Collatz sequence lengths of 1 ... 59,999 counted in while loops;
-- the totals live in globals that every call updates.
steps, longest, longestfrom = 0, 0, 0

function collatz(n)
  local start = n
  local len = 0
  while n ~= 1 do
    if n & 1 ~= 0 then n = n * 3 + 1
    else n = n >> 1 end
    len = len + 1
  end
  steps = steps + len
  if len > longest then
    longest = len
    longestfrom = start
  end
end

local t0 = os.clock()
local i = 1
while i < 60000 do
  collatz(i)
  i = i + 1
end
local t1 = os.clock()
print(("globals checksum %d %d %d"):format(steps, longest, longestfrom))
print(("globals ms %d"):format((t1 - t0) * 1000 // 1))
