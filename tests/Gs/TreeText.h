// Test helpers for the DO9 front end: sources framed the way the parser
// wants them, and syntax trees written as compact S-expressions.
#pragma once

#include <string>

class gsNode;

// The source followed by the two zero bytes the lexer and parser require.
std::string Framed(const std::string& source);

// A statement list as text, elements separated by blanks; "" for null.
// Each node is "(TYPE fields children)" with these shorthands: a named
// variable is its bare name, constants are written as literals (5, 1.5f,
// "text", VOID, NUL, NULL, {elements}), a child list of several elements is
// bracketed, and an empty child slot before a used one is "_". Opcodes and
// type tags are written by name. With lines, every node carries "@line".
// A list whose m_prev links do not mirror its m_next links is marked "!prev".
std::string TreeText(const gsNode* list, bool lines = false);
