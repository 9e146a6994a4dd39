#include "platform/vb/Resources.h"

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"

namespace vb {

namespace {
struct ResourceState {
    std::shared_ptr<ResourceProvider> provider;
};

ResourceState& resourceState() {
    return platform::Machine::current().state<ResourceState>();
}

// Windows keeps resource names in upper case and looks them up that way.
ResourceId normalized(const ResourceId& id) {
    if (!id.isName) return id;
    return ResourceId(toUpperText(id.name));
}

std::string tableKey(const ResourceId& id) {
    return id.isName ? toUpperText(id.name) : "#" + std::to_string(id.id);
}

[[noreturn]] void notFound(const std::string& text) {
    throw Error(326, "Resource with identifier '" + text + "' not found");
}
}  // namespace

void ResourceTable::addString(long id, std::string text) {
    m_strings[id] = std::move(text);
}

void ResourceTable::addPicture(const ResourceId& id, int type, std::shared_ptr<StdPicture> picture) {
    m_pictures[{type, tableKey(id)}] = std::move(picture);
}

std::optional<std::string> ResourceTable::findString(long id) const {
    auto it = m_strings.find(id);
    if (it == m_strings.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<StdPicture> ResourceTable::findPicture(const ResourceId& id, int type) const {
    auto it = m_pictures.find({type, tableKey(id)});
    return it == m_pictures.end() ? nullptr : it->second;
}

void setResourceProvider(std::shared_ptr<ResourceProvider> provider) {
    resourceState().provider = std::move(provider);
}

std::shared_ptr<ResourceProvider> resourceProvider() {
    return resourceState().provider;
}

std::string LoadResString(long id) {
    auto provider = resourceState().provider;
    if (provider)
        if (auto s = provider->findString(id)) return *s;
    notFound(std::to_string(id));
}

std::shared_ptr<StdPicture> LoadResPicture(const ResourceId& id, int type) {
    if (type < vbResBitmap || type > vbResCursor) throw Error(5);
    auto provider = resourceState().provider;
    std::shared_ptr<StdPicture> found;
    if (provider) found = provider->findPicture(normalized(id), type);
    if (!found) notFound(id.text());
    // Each load makes a picture of its own, as LoadResPicture creates a new
    // GDI object each time.
    int picType = type == vbResBitmap ? vbPicTypeBitmap : vbPicTypeIcon;
    return std::make_shared<StdPicture>(picType, found->pixelWidth(), found->pixelHeight(), found->pixels());
}

}  // namespace vb
