/*
 * Implements the resource manager: bitmaps are decoded from an image file and painted pixel by
 * pixel into a screen-compatible memory DC, and fonts are GDI fonts built from flag bits. Each
 * resource is made by New with a generated name, filled by its Create, then handed to Add, which
 * stores it in the table and its name in the hash; when Create or Add fails the loader deletes it
 * again. Del, DelAll and Unload take resources out, hash entry first. The manager is a singleton
 * that its constructor registers and its destructor clears, made and destroyed through
 * InitWUIResource and DoneWUIResource.
 */
#include "Setup/Wui/WUIResource.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Common/E9String.h"
#include "Engine/Render/R9ImgLoader.h"

cWUIResource* cWUIResource::m_wuiresource = nullptr;
int cWUIResource::m_namecount = 0;

cRes::~cRes()
{
    if (m_name) D9_Free(m_name, __FILE__, __LINE__, "cRes::~cRes");
}

void cRes::SetName(const char* text)
{
    if (m_name) D9_Free(m_name, __FILE__, __LINE__, "cRes::SetName");
    // The old name is freed first, so calling SetName again, as Create does over the generated
    // name, leaks nothing.
    m_name = sstrdup(text);
}

namespace {

// Frees the image record on every way out of cResBitmap::Create.
struct cImgScope {
    r9Img img{};
    ~cImgScope() { R9_ImgDestroy(&img); }
};

} // namespace

int cResBitmap::Create(const char* name)
{
    return D9_Guard("cResBitmap::Create", [&] {
        if (!name) return 0;
        SetName(name);
        // The count is set before loading, so a bitmap that LoadBitmapA adds always starts with
        // one reference.
        m_refcount = 1;
        cImgScope image;
        r9Img& img = image.img;
        if (!R9_ImgLoadFile(name, &img)) return 0;
        // Only 24-bit pixels are accepted because the copy loop below steps exactly 3 bytes per
        // pixel and reads the rows back to back.
        if (img.m_width <= 0 || img.m_height <= 0 || R9_PFBits(img.m_pf) != 24) return 0;
        // Bytes red, green, blue: read little-endian, a GDI colour 0x00BBGGRR.
        R9_ImgFlipRGB(&img);

        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        // The bitmap is made compatible with the screen, not with the new memory DC, because a
        // fresh memory DC holds a 1x1 monochrome bitmap and would give a monochrome result.
        if (m_dc) m_bitmap = CreateCompatibleBitmap(screen, img.m_width, img.m_height);
        ReleaseDC(nullptr, screen);
        if (!m_dc) return 0;
        if (!m_bitmap) {
            DeleteDC(m_dc);
            m_dc = nullptr;
            return 0;
        }
        // The DC's previous bitmap is kept so the destructor can select it back before deleting
        // m_bitmap.
        m_oldbitmap = SelectObject(m_dc, m_bitmap);
        if (!m_oldbitmap) {
            DeleteDC(m_dc);
            DeleteObject(m_bitmap);
            m_dc = nullptr;
            m_bitmap = nullptr;
            return 0;
        }
        m_width = img.m_width;
        m_height = img.m_height;
        // Packs each pixel as 0x00BBGGRR: the bytes 0x10, 0x20, 0x30 become the colour 0x00302010.
        const uint8_t* p = img.m_data;
        for (int y = 0; y < img.m_height; y++)
            for (int x = 0; x < img.m_width; x++, p += 3)
                ::SetPixel(m_dc, x, y, (COLORREF)(p[0] | (p[1] << 8) | (p[2] << 16)));
        return 1;
    });
}

COLORREF cResBitmap::GetPixel(int x, int y)
{
    if (!m_dc || x < 0 || x >= m_width || y < 0 || y >= m_height) return 0;
    return ::GetPixel(m_dc, x, y);
}

COLORREF cResBitmap::SetPixel(int x, int y, COLORREF color)
{
    if (!m_dc || x < 0 || x >= m_width || y < 0 || y >= m_height) return 0;
    return ::SetPixel(m_dc, x, y, color);
}

cResBitmap::~cResBitmap()
{
    if (m_dc && m_oldbitmap) SelectObject(m_dc, m_oldbitmap);
    if (m_dc) DeleteDC(m_dc);
    if (m_bitmap) DeleteObject(m_bitmap);
}

int cResFont::Create(const char* face, int width, int height, int flags)
{
    m_flags = flags;
    m_width = width;
    m_height = height;
    // CreateFontA takes height before width; weight 0 leaves the face's default and quality 0 the
    // default quality. For example, flags 5 (BOLD | UNDERLINE) give FW_BOLD with underline and no
    // italic.
    m_font = ::CreateFontA(height, width, 0, 0, (flags & BOLD) ? FW_BOLD : 0, (flags & ITALIC) != 0,
                           (flags & UNDERLINE) != 0, (flags & STRIKEOUT) != 0, DEFAULT_CHARSET, 0, 0,
                           (flags & QUALITY) ? PROOF_QUALITY : 0, 0, face);
    return m_font != nullptr;
}

cResFont::~cResFont()
{
    if (m_font) DeleteObject(m_font);
}

cWUIResource::cWUIResource()
{
    D9_Guard("cWUIResource::cWUIResource", [&] {
        // Only one manager may exist at a time, since GetManager hands out this single pointer.
        D9_ASSERT_AS(m_wuiresource == nullptr, "m_wuiresource==NULL", "cWUIResource::cWUIResource");
        m_wuiresource = this;
    });
}

cWUIResource::~cWUIResource()
{
    D9_Guard("cWUIResource::~cWUIResource", [&] {
        D9_ASSERT_AS(m_wuiresource == this, "m_wuiresource==this", "cWUIResource::~cWUIResource");
        m_wuiresource = nullptr;
    });
}

int cWUIResource::Init()
{
    return D9_Guard("cWUIResource::Init", [&] {
        m_res.Init(256, 32);
        m_hash.Init(256, 1);
        return 1;
    });
}

void cWUIResource::Done()
{
    D9_Guard("cWUIResource::Done", [&] {
        // Resources go first because Del removes each name from the hash, which must still be
        // live.
        DelAll();
        m_hash.Done();
        m_res.Done();
    });
}

template <class R>
R* cWUIResource::New()
{
    static_assert(std::is_base_of_v<cRes, R>, "a resource kind derives from cRes");
    return D9_Guard("cWUIResource::New", [&]() -> R* {
        R* res = new (__FILE__, __LINE__, "cWUIResource::New") R;
        if (!res) return nullptr;
        char name[32];
        // The counter is static and not reset by Init or Done, so names stay distinct across
        // managers; the tenth call, with the counter at 9, yields "_RES0009".
        snprintf(name, sizeof(name), "_RES%04i", m_namecount++);
        res->SetName(name);
        return res;
    });
}

// The template body lives only in this file, so these two kinds are instantiated here for callers
// elsewhere.
template cResBitmap* cWUIResource::New<cResBitmap>();
template cResFont* cWUIResource::New<cResFont>();

cRes* cWUIResource::New(const char* classname)
{
    return D9_Guard("cWUIResource::New", [&]() -> cRes* {
        D9_ASSERT_AS(classname != nullptr && classname[0] != 0, "classname!=NULL && classname[0]!=0",
                     "cWUIResource::New");
        // strcmp is reached only with a non-null name.
        if (classname && !strcmp(classname, "cResBitmap")) return New<cResBitmap>();
        if (classname && !strcmp(classname, "cResFont")) return New<cResFont>();
        return nullptr;
    });
}

int cWUIResource::Count()
{
    return m_res.Size();
}

cRes* cWUIResource::Get(int id)
{
    return m_res.Get(id);
}

int cWUIResource::Find(const char* name)
{
    int id = -1;
    // A null name is answered with -1 without touching the hash.
    return name && m_hash.Find(name, id) ? id : -1;
}

int cWUIResource::Add(cRes* res)
{
    return D9_Guard("cWUIResource::Add", [&] {
        D9_ASSERT_AS(res != nullptr, "res!=NULL", "cWUIResource::Add");
        D9_ASSERT_AS(res->GetName() != nullptr && res->GetName()[0] != 0,
                     "res->GetName()!=NULL && res->GetName()[0]!=0", "cWUIResource::Add");
        // The duplicate check comes before the table add, so the hash never holds two entries for
        // one name.
        if (Find(res->GetName()) != -1) {
            D9_Log(D9_LOG_APP, "RESOURCES: trying to add a duplicate resource.\n");
            return -1;
        }
        int id = m_res.Add(res);
        if (id < 0) {
            D9_Log(D9_LOG_APP, "RESOURCES: unable to add resource.\n");
            return -1;
        }
        m_hash.Add(res->GetName(), id);
        return id;
    });
}

void cWUIResource::Del(int id)
{
    D9_Guard("cWUIResource::Del", [&] {
        cRes* res = Get(id);
        if (!res) return;
        // The name is read from the resource, so its hash entry is removed before the slot is
        // cleared.
        if (res->GetName()) m_hash.Del(res->GetName());
        m_res.Del(id);
    });
}

int cWUIResource::DelGroup(int group)
{
    return D9_Guard("cWUIResource::DelGroup", [&] {
        int count = Count();
        for (int id = 0; id < count; id++) {
            cRes* res = Get(id);
            if (res && res->m_group == group) Del(id);
        }
        return count;
    });
}

int cWUIResource::DelAll()
{
    return D9_Guard("cWUIResource::DelAll", [&] {
        int count = Count();
        for (int id = 0; id < count; id++) Del(id);
        return count;
    });
}

int cWUIResource::Unload(int id)
{
    return D9_Guard("cWUIResource::Unload", [&] {
        cRes* res = Get(id);
        if (!res) return 0;
        // Fonts are never given a reference, so their count starts at 0 and one Unload deletes
        // them; a bitmap loaded twice has a count of 2 and needs two Unloads.
        if (--res->m_refcount >= 1) return 0;
        Del(id);
        return 1;
    });
}

int cWUIResource::LoadBitmapA(const char* name)
{
    return D9_Guard("cWUIResource::LoadBitmapA", [&] {
        D9_ASSERT_AS(name, "name", "cWUIResource::LoadBitmapA");
        int id = Find(name);
        if (id != -1) {
            // A file already loaded is not read again; the caller shares the existing bitmap and
            // must Unload it once more.
            Get(id)->m_refcount++;
            return id;
        }
        cResBitmap* res = New<cResBitmap>();
        if (!res) return -1;
        if (res->Create(name)) {
            id = Add(res);
            if (id != -1) return id;
        }
        // Reached when Create or Add failed; the resource was never taken into the table, so it is
        // deleted here.
        D9_DeleteObj(res, __FILE__, __LINE__, "cWUIResource::LoadBitmapA");
        return -1;
    });
}

int cWUIResource::CreateFontA(const char* face, int width, int height, int flags)
{
    return D9_Guard("cWUIResource::CreateFontA", [&] {
        cResFont* res = New<cResFont>();
        if (!res) return -1;
        if (res->Create(face, width, height, flags)) {
            int id = Add(res);
            if (id != -1) return id;
        }
        D9_DeleteObj(res, __FILE__, __LINE__, "cWUIResource::CreateFontA");
        return -1;
    });
}

cResBitmap* cWUIResource::GetBitmap(int id)
{
    // dynamic_cast also turns a null from Get into null.
    return D9_Guard("cWUIResource::GetBitmap", [&] { return dynamic_cast<cResBitmap*>(Get(id)); });
}

cResFont* cWUIResource::GetFont(int id)
{
    return D9_Guard("cWUIResource::GetFont", [&] { return dynamic_cast<cResFont*>(Get(id)); });
}

int InitWUIResource()
{
    return D9_Guard("InitWUIResource", [] {
        D9_Log(D9_LOG_APP, "INIT WUIResource.\n");
        // A second call keeps the existing manager and reports success without running Init again.
        if (cWUIResource::GetManager()) return 1;
        // The constructor registers the object as the manager, so GetManager finds it from here
        // on.
        cWUIResource* manager = new (__FILE__, __LINE__, "InitWUIResource") cWUIResource;
        return manager->Init();
    });
}

void DoneWUIResource()
{
    D9_Guard("DoneWUIResource", [] {
        if (cWUIResource* manager = cWUIResource::GetManager()) {
            // Done empties the manager before deletion, whose destructor clears the singleton
            // pointer.
            manager->Done();
            D9_DeleteObj(manager, __FILE__, __LINE__, "DoneWUIResource");
        }
        D9_Log(D9_LOG_APP, "DONE WUIResource.\n");
    });
}
