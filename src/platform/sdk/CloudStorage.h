/*
 * Declares an engine service that hands out References, light objects holding only a path. A
 * Reference's lookup goes back through CloudStorage::Get(), so it needs a running engine service,
 * not the object that created it.
 */
#pragma once
// Cloud storage download addresses: GET <base>/storage/url?path=P answers {"downloadUrl": "..."}.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/sdk/Task.h"

namespace platform {

class WebRequest;

class CloudStorage : public EngineService {
public:
    static CloudStorage& Get();
    // Defined in the .cpp file because destroying the unique_ptr in Pending needs the complete
    // WebRequest type, which is only declared here.
    ~CloudStorage() override;

    class Reference {
    public:
        const std::string& path() const { return path_; }
        Task<std::string> GetDownloadUrlAsync() const;

    private:
        friend class CloudStorage;
        explicit Reference(std::string path) : path_(std::move(path)) {}
        std::string path_;
    };
    Reference GetReference(const std::string& path) const { return Reference(path); }

    void OnFrameBegin() override;
    int Order() const override { return 20; }

private:
    Task<std::string> Lookup(const std::string& path);
    struct Pending {
        std::unique_ptr<WebRequest> request;
        Task<std::string> task;
    };
    std::vector<Pending> pending_;
};

}  // namespace platform
