// The UI resource manager: bitmaps (an image file in a screen-compatible
// memory DC) and fonts, kept in one table whose index is the resource id that
// scripts and item variables use (-1: none), with a hash from name to id.
// Bitmaps are named after their file and shared by reference count; fonts get
// generated names ("_RES0000", ...) and are never shared. Deleted ids become
// free slots for later resources. The manager also holds the UI cursors.
#pragma once

#include "Engine/Common/E9Array.h"
#include "Engine/Common/E9Hash.h"
#include "Platform/w32.h"

// Font flags.
#define BOLD 1
#define ITALIC 2
#define UNDERLINE 4
#define STRIKEOUT 8
#define QUALITY 16

#define WUI_CURSORS 4

class cRes {
public:
    cRes() = default;
    virtual ~cRes();
    cRes(const cRes&) = delete;
    cRes& operator=(const cRes&) = delete;

    const char* GetName() const { return m_name; }
    // Replaces the name by a tracked copy of text (null leaves no name).
    void SetName(const char* text);

    char* m_name = nullptr;
    int m_refcount = 0;
    // For DelGroup; every resource of this program stays in group 0.
    int m_group = 0;
    // Part of the record's shape; always 0.
    int m_reserved = 0;
};

class cResBitmap : public cRes {
public:
    ~cResBitmap() override;
    // Loads the image file (through the file manager) into a new memory DC
    // and takes the file's name with a reference count of 1. Only 24-bit
    // images are accepted: 1, or 0 on any failure.
    virtual int Create(const char* name);
    // The pixel's colour, or 0 outside the picture. Nothing in this program
    // calls GetPixel or SetPixel: drawing and outlines blit from m_dc.
    virtual COLORREF GetPixel(int x, int y);
    // SetPixel's result, or 0 outside the picture.
    virtual COLORREF SetPixel(int x, int y, COLORREF color);

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    int m_width = 0;
    int m_height = 0;
    HGDIOBJ m_oldbitmap = nullptr;
};

class cResFont : public cRes {
public:
    ~cResFont() override;
    // A GDI font of the face, width and height with the flags above: 1 when
    // the font was created.
    virtual int Create(const char* face, int width, int height, int flags);

    HFONT m_font = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_flags = 0;
};

class cWUIResource {
public:
    cWUIResource();
    virtual ~cWUIResource();
    cWUIResource(const cWUIResource&) = delete;
    cWUIResource& operator=(const cWUIResource&) = delete;

    virtual int Init();
    // Deletes every resource, then frees the table and the hash.
    virtual void Done();
    // A new, unadded "cResBitmap" or "cResFont" with a generated name; null
    // for any other class name. The entry by name; the code itself asks by
    // kind, below.
    virtual cRes* New(const char* classname);
    // A new, unadded resource of the kind R (cResBitmap or cResFont) with a
    // generated name; null when it cannot be allocated.
    template <class R>
    R* New();
    // The number of slots of the table.
    virtual int Count();
    // The resource at id, null for a free slot or an id outside the table.
    virtual cRes* Get(int id);
    // The id of the named resource, or -1.
    virtual int Find(const char* name);
    // Takes the resource into a free slot: its id, or -1 (the resource stays
    // the caller's) for a duplicate name or a full table.
    virtual int Add(cRes* res);
    virtual void Del(int id);
    // Deletes the resources of the group; returns the number of slots seen.
    // Nothing in this program calls it: its resources all share group 0.
    virtual int DelGroup(int group);
    virtual int DelAll();
    // Lowers the reference count and deletes the resource when it drops below
    // 1: 1 when deleted, else 0.
    virtual int Unload(int id);

    // The id of the bitmap loaded from the file (the same id, one more
    // reference, when it is loaded already), or -1.
    int LoadBitmapA(const char* name);
    // The id of a new font, or -1.
    int CreateFontA(const char* face, int width, int height, int flags);
    // Get(id) when it is of that kind, else null: scripts may pass any id.
    cResBitmap* GetBitmap(int id);
    cResFont* GetFont(int id);

    cPArray<cRes> m_res;
    cHash m_hash;
    // Arrow, grabbing hand, pointing hand, hourglass; null until loaded. The
    // hourglass is loaded with the others but never shown.
    HCURSOR m_cursor[WUI_CURSORS] = {};

    // The one manager, null outside InitWUIResource .. DoneWUIResource.
    static cWUIResource* GetManager() { return m_wuiresource; }

private:
    friend void WUIResetState();

    static cWUIResource* m_wuiresource;
    static int m_namecount;
};

// Creates the one manager if there is none: 1 on success.
int InitWUIResource();
// Deletes the manager and everything it holds.
void DoneWUIResource();
