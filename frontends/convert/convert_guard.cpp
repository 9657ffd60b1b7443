// The run's guard: the files of the inputs, and of the outputs as they are written, by
// device and inode, so that no name, link or case-blind match lets an output replace
// a file the run reads or has made.
#include <sys/stat.h>
#include "frontends/convert/convert.h"
#include "platform/services.h"

namespace {

// The file a name reaches, following links; false when there is none.
bool IdOf(const std::string& name, FileId& id) {
    struct stat st;
    if (name.empty() || stat(name.c_str(), &st) != 0) return false;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    return true;
}

// The files a name may be read or written as: the name as it stands and the file the
// machine's case-blind lookup finds for it.
std::vector<FileId> IdsOf(const std::string& name) {
    std::vector<FileId> ids;
    FileId id;
    if (IdOf(name, id)) ids.push_back(id);
    std::string resolved = ResolveName(name);
    if (resolved != name && IdOf(resolved, id) && (ids.empty() || !(ids[0] == id)))
        ids.push_back(id);
    return ids;
}

}  // namespace

void GuardInputFile(RunGuard& guard, const std::string& in, const FileId& file) {
    guard.inputs[file].push_back({in, in});
}

void GuardInputs(RunGuard& guard, const std::vector<std::string>& inputs) {
    for (const std::string& in : inputs)
        for (const FileId& id : IdsOf(in)) GuardInputFile(guard, in, id);
}

std::string GuardOutputFile(const RunGuard& guard, const std::string& in, const std::string& out,
                            const FileId* file) {
    if (!file) return "";   // a new name has no file yet
    auto input = guard.inputs.find(*file);
    if (input != guard.inputs.end())
        for (const RunGuard::Seen& s : input->second)
            if (s.in == in) return in + ": would be written over itself";
    auto output = guard.outputs.find(*file);
    if (output != guard.outputs.end())
        return in + ": " + out + " would be written over " + output->second.name +
               ", the output of " + output->second.in;
    if (input != guard.inputs.end())
        return in + ": " + out + " would be written over " + input->second.front().name +
               ", an input of this run";
    return "";
}

std::string GuardOutput(const RunGuard& guard, const std::string& in, const std::string& out) {
    // An output is written where the lookup finds it.
    FileId id;
    return GuardOutputFile(guard, in, out, IdOf(ResolveName(out), id) ? &id : nullptr);
}

void GuardWrittenFile(RunGuard& guard, const std::string& in, const std::string& name,
                      const FileId& file) {
    guard.outputs.try_emplace(file, RunGuard::Seen{in, name});
}

void GuardWritten(RunGuard& guard, const std::string& in, const std::string& out) {
    FileId id;
    std::string name = ResolveName(out);
    if (IdOf(name, id)) GuardWrittenFile(guard, in, name, id);
}
