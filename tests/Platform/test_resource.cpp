/*
 * Checks the platform's resource lookup against a small static table. The fixture installs kTable
 * with plat_SetResourceTable and puts the previous table back afterwards. Each test finds entries
 * with FindResourceExA by type and name, then reads their bytes back through LoadResource,
 * LockResource and SizeofResource.
 */
#include "Platform/resource_table.h"
#include "Platform/w32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const BYTE kScript[] = {'m', 'a', 'i', 'n'};
const BYTE kIcon[] = {1, 2};
// The all-null row closes the list. The "#101" name is the row that the integer id 101 matches in
// IntegerIdsMatchTheirHashName.
const plat_Resource kTable[] = {
    {"FILES", "SETUP.GS", kScript, sizeof(kScript)},
    {"FILES", "#101", kIcon, sizeof(kIcon)},
    {"ICONS", "SETUP.GS", kIcon, sizeof(kIcon)},
    {nullptr, nullptr, nullptr, 0},
};

// Installs the test table while it lives.
class ResourceTable : public ::testing::Test {
protected:
    // Whatever table was installed before is kept so TearDown can restore it, which
    // NullResourceHasNoData relies on after it installs nullptr.
    void SetUp() override { m_previous = plat_SetResourceTable(kTable); }
    void TearDown() override { plat_SetResourceTable(m_previous); }
    const plat_Resource* m_previous = nullptr;
};

std::string Data(HRSRC resource)
{
    // The resource bytes carry no terminating NUL, so the string is built from the pointer and the
    // size SizeofResource reports.
    const char* data = (const char*)LockResource(LoadResource(nullptr, resource));
    return std::string(data, SizeofResource(nullptr, resource));
}

TEST_F(ResourceTable, FindsByTypeAndNameWithoutRegardToCase)
{
    WORD neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    HRSRC script = FindResourceExA(nullptr, "files", "Setup.gs", neutral);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(Data(script), "main");
    HRSRC icon = FindResourceExA(nullptr, "Icons", "SETUP.GS", neutral);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Data(icon), std::string("\1\2", 2));
    // A name one character short and a type one character short both fail, so matching is on whole
    // names and not on prefixes. A null name finds nothing.
    EXPECT_EQ(FindResourceExA(nullptr, "FILES", "SETUP.G", neutral), nullptr);
    EXPECT_EQ(FindResourceExA(nullptr, "FILE", "SETUP.GS", neutral), nullptr);
    EXPECT_EQ(FindResourceExA(nullptr, "FILES", nullptr, neutral), nullptr);
}

TEST_F(ResourceTable, IntegerIdsMatchTheirHashName)
{
    // The id travels as a small integer in the pointer, and 101 finds the "#101" row. Language 0
    // is accepted here as well as the neutral one.
    HRSRC icon = FindResourceExA(nullptr, "FILES", (LPCSTR)(uintptr_t)101, 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, icon), 2u);
    // No type row is named "#3", so the integer type 3 finds nothing.
    EXPECT_EQ(FindResourceExA(nullptr, (LPCSTR)(uintptr_t)3, "SETUP.GS", 0), nullptr);
}

TEST_F(ResourceTable, NullResourceHasNoData)
{
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    // With no table installed every lookup fails; TearDown then restores the earlier table.
    plat_SetResourceTable(nullptr);
    EXPECT_EQ(FindResourceExA(nullptr, "FILES", "SETUP.GS", 0), nullptr);
}

} // namespace
