// The engine helpers of the client tests.
#include "support/engine.h"

namespace clienttest {

std::vector<MESSAGE>& Messages()
{
    static std::vector<MESSAGE> m;
    return m;
}

std::function<short(const MESSAGE&)>& OnMessage()
{
    static std::function<short(const MESSAGE&)> f;
    return f;
}

short CALLBACK RecordingProc(short base, short message, short file, short wParam, LPARAM lParam, short user,
                             uint32_t modif)
{
    MESSAGE m{base, message, file, wParam, lParam, user, modif};
    Messages().push_back(m);
    return OnMessage() ? OnMessage()(m) : 0;
}

std::string ExeFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *std::strrchr(path, '\\') = 0;
    return path;
}

std::string WorkPath(const std::string& name)
{
    std::string folder = ExeFolder() + "\\client_work";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

tagPATHREF PathOf(const std::string& path)
{
    tagPATHREF r = {};
    std::strncpy(r.szPath, path.c_str(), sizeof r.szPath - 1);
    return r;
}

void EndAll()
{
    for (int i = 0; i < 16; ++i) VX_End();
}

ARTICLE Article(const char* ref, double prix)
{
    ARTICLE a = {};
    std::strncpy(a.ref, ref, sizeof a.ref - 1);
    a.prix = prix;
    return a;
}

void MakeBase(const std::string& path, int count, short set)
{
    DeleteFileA(path.c_str());
    tagPATHREF p = PathOf(path);
    const uint32_t type = set == SET_ID ? TYPE : 0x4349414C; // "CIAL"
    ASSERT_EQ(0, VX_Create(GetModuleHandleA(nullptr), &p, 1, type, CREATOR, 2048 * 1024, set));
    short base = -1;
    ASSERT_EQ(0, VX_Ouvre(GetModuleHandleA(nullptr), &p, 11, set, &base));
    for (int i = 1; i <= count; ++i) {
        ARTICLE a = Article(("A" + std::to_string(i)).c_str(), i * 1.5);
        ASSERT_EQ(0, VX_Acces(base, VXACC_INSERT, 0, &a));
    }
    ASSERT_EQ(0, VX_Ferme(base));
}

void SetRegistryDefault(const char* id)
{
    HKEY k = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Quor\\Vodex", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                    nullptr);
    if (id)
        RegSetValueExA(k, "Implementation", 0, REG_SZ, reinterpret_cast<const BYTE*>(id),
                       DWORD(strlen(id) + 1));
    else
        RegDeleteValueA(k, "Implementation");
    RegCloseKey(k);
}

} // namespace clienttest
