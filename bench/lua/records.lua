-- records: 300 rounds over 500 names: each record line is built by calls
-- that take strings and the table, then read back with the string library.
local find, byte = string.find, string.byte

local function field(name, value)
  return name .. "=" .. value .. ";"
end

local function record(t, i)
  return field("id", tostring(i)) .. field("name", t[i + 1]) .. field("len", tostring(#t[i + 1]))
end

local t0 = os.clock()
local names = {}
for i = 0, 499 do names[i + 1] = "item" .. (i * 37 % 1000) end
local acc = 0
for r = 0, 299 do
  for i = 0, 499 do
    local line = record(names, i)
    local k = find(line, "name=", 1, true) - 1
    acc = (acc + #line * 7 + k + byte(line, k + 6)) & 0xFFFFFF
  end
end
local t1 = os.clock()
print(("records checksum %d"):format(acc))
print(("records ms %d"):format((t1 - t0) * 1000 // 1))
