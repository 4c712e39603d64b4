-- sieve: the primes below 1,000,000 by the sieve of Eratosthenes, 3 rounds;
-- the marking runs in a function that takes the table (a reference in Lua)
-- and counts with while loops.
local function mark(t, n)
  local count = 0
  local i = 2
  while i < n do
    if t[i] == 0 then
      count = count + 1
      local j = i * 2
      while j < n do
        t[j] = 1
        j = j + i
      end
    end
    i = i + 1
  end
  return count
end

local t0 = os.clock()
local n = 1000000
local acc = 0
for r = 0, 2 do
  local t = {}
  for k = 0, n - 1 do t[k] = 0 end
  acc = acc + mark(t, n) + r
end
print("sieve checksum " .. acc)
print("sieve ms " .. math.floor((os.clock() - t0) * 1000))
