// Reads the memory counters of a running program from outside: finds its top-level
// window by class, opens its process by id and asks GetProcessMemoryInfo, then walks
// the address space with VirtualQueryEx to split the committed memory by type.
//
//   mem_probe.exe [window class]        default MorvaneControlWindow (the tool)
//
// Prints "<name> <bytes>" lines (and "pid <id>" first); exit code 1 without the window.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

void put(const char* name, unsigned long long bytes) { std::printf("%s %llu\n", name, bytes); }

}  // namespace

int main(int argc, char** argv) {
    std::wstring windowClass = L"MorvaneControlWindow";
    if (argc > 1) {
        const std::string narrow = argv[1];
        windowClass.assign(narrow.begin(), narrow.end());
    }
    HWND window = FindWindowW(windowClass.c_str(), nullptr);
    if (!window) {
        std::fprintf(stderr, "mem_probe: no window of class %s\n", argc > 1 ? argv[1] : "MorvaneControlWindow");
        return 1;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) {
        std::fprintf(stderr, "mem_probe: cannot open process %lu\n", pid);
        return 1;
    }
    std::printf("pid %lu\n", pid);

    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters)) {
        put("PeakWorkingSetSize", counters.PeakWorkingSetSize);
        put("WorkingSetSize", counters.WorkingSetSize);
        put("PeakPagefileUsage", counters.PeakPagefileUsage);
        put("PagefileUsage", counters.PagefileUsage);
        put("PrivateUsage", counters.PrivateUsage);
    }

    // The program's own image: the first module is the executable.
    HMODULE modules[1] = {};
    DWORD needed = 0;
    const auto* exeBase = EnumProcessModules(process, modules, sizeof modules, &needed)
                              ? reinterpret_cast<const char*>(modules[0])
                              : nullptr;

    unsigned long long privateBytes = 0, imageBytes = 0, exeBytes = 0, mappedBytes = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* at = nullptr;
         VirtualQueryEx(process, at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT) {
            if (region.Type == MEM_PRIVATE) privateBytes += region.RegionSize;
            if (region.Type == MEM_MAPPED) mappedBytes += region.RegionSize;
            if (region.Type == MEM_IMAGE) {
                imageBytes += region.RegionSize;
                if (exeBase && region.AllocationBase == exeBase) exeBytes += region.RegionSize;
            }
        }
        if (region.RegionSize == 0) break;
    }
    put("CommittedPrivate", privateBytes);
    put("CommittedMapped", mappedBytes);
    put("CommittedImage", imageBytes);
    put("CommittedExeImage", exeBytes);
    CloseHandle(process);
    return 0;
}
