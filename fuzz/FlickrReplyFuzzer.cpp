// Flickr REST replies as any server could send them: the photo list, the
// reply status and the description of a photo.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scanning/FlickrScanning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  for (const glim::FlickrPhoto& p : glim::ParseRTBforPhotos(reply)) {
    const std::string url = glim::OrigPhotoURL("https://photos.example.org", p.id, p.owner, p.secret, p.server);
    (void)url;
  }
  (void)glim::FlickrReplyOk(reply);
  (void)glim::DescriptionFromReply(reply);
  return 0;
}
