// The one file interface: disk files, memory blocks, the executable's
// resources and archive members are all used through f9File.
#pragma once

#include <cstdint>

// Open modes; the two low bits of a mode are the mode, and F9_NEW may be
// added to the two that create.
#define F9_READ 0      // read
#define F9_WRITE 1     // create or truncate, write
#define F9_READWRITE 2 // read and write an existing file
#define F9_WRITEREAD 3 // create or truncate, read and write
// With F9_WRITE or F9_WRITEREAD: create a new file only. A disk file then
// fails to open when its name exists, as anything (a symbolic link
// included), so that nothing there is truncated or written through.
#define F9_NEW 4

// File type codes, one per class.
#define F9_FILE_DISK 1
#define F9_FILE_MEM 2
#define F9_FILE_RES 3
#define F9_FILE_PAK 4
#define F9_FILE_PAKZ 5
#define F9_FILE_ZIP 6

// The base of every file class. Files are made with the tracked new and are
// owned by whoever opened them until F9_FileClose. The operations answer as
// written here unless a class says otherwise; a negative count reads or
// writes nothing.
//
// Seek origins: 0 from the start, 1 from the current position, 2 from the
// end. With origin 2, memory, resource and archive-member files count the
// offset backwards (size - offset) while disk files follow the C library
// (size + offset); offset 0 reaches the end in both cases.
class f9File {
public:
    f9File() = default;
    virtual ~f9File() = default;
    f9File(const f9File&) = delete;
    f9File& operator=(const f9File&) = delete;

    virtual int Open(const char* name, int mode);             // 0, or -1 on failure
    virtual int Close();                                      // 0, or -1 (also when not open)
    virtual int64_t Read(void* buffer, int64_t count);        // bytes read
    virtual int64_t Write(const void* buffer, int64_t count); // bytes written
    virtual int Seek(int64_t offset, int origin);             // 0, or -1 on failure
    virtual int64_t Tell();                                   // position, -1 when not open
    virtual int64_t Size();                                   // size, -1 when not open or unknown
    virtual int Eof();                                        // non-zero at the end, else 0

    int m_type = 0;
    int m_mode = 0;
    int m_open = 0;
    int64_t m_pos = 0;  // for the classes that keep their own position
    int64_t m_size = 0; // and size

protected:
    // The position that a seek of offset from origin aims at, for the classes
    // that count origin 2 backwards from size. False for an unknown origin or
    // a target that does not fit in 64 bits.
    static bool SeekTarget(int64_t offset, int origin, int64_t pos, int64_t size, int64_t& target);
};
