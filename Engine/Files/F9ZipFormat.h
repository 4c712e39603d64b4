// The ZIP records the archive reads (PKWARE APPNOTE layout, little-endian):
// signatures, fixed lengths and the offsets of the fields used.
#pragma once

#define F9_ZIP_ENDSIG 0x06054B50 // end of central directory record
#define F9_ZIP_ENDSIZE 22
#define F9_ZIP_END_ENTRIES 10
#define F9_ZIP_END_DIRSIZE 12
#define F9_ZIP_END_DIROFS 16

#define F9_ZIP_DIRSIG 0x02014B50 // central directory file header
#define F9_ZIP_DIRSIZE 46
#define F9_ZIP_DIR_SIZEC 20
#define F9_ZIP_DIR_SIZE 24
#define F9_ZIP_DIR_NAMELEN 28
#define F9_ZIP_DIR_EXTRALEN 30
#define F9_ZIP_DIR_COMMENTLEN 32
#define F9_ZIP_DIR_OFFSET 42

#define F9_ZIP_LOCALSIG 0x04034B50 // local file header
#define F9_ZIP_LOCALSIZE 30
#define F9_ZIP_LOCAL_FLAGS 6
#define F9_ZIP_LOCAL_METHOD 8
#define F9_ZIP_LOCAL_SIZEC 18
#define F9_ZIP_LOCAL_SIZE 22
#define F9_ZIP_LOCAL_NAMELEN 26
#define F9_ZIP_LOCAL_EXTRALEN 28

// General-purpose flag: sizes and CRC follow the data in a data descriptor,
// and the local header's sizes are 0 (or 0xFFFFFFFF).
#define F9_ZIP_FLAG_DESCRIPTOR 0x0008

#define F9_ZIP_STORED 0
#define F9_ZIP_DEFLATED 8

// The end record is found in this many bytes at the end of the file.
#define F9_ZIP_ENDSCAN 65535
