/*
 * Loads an image file with the bootloader protocol's area size and the built-in base as default,
 * reports size, CRC and SHA-256 of the image held as the stream resource "STREAM0", and registers
 * new bytes under that same name. After UseImage, CurrentImageFacts describes those bytes rather
 * than the built-in ones.
 */
#include "imageFile.h"

#include "base/bootloaderProtocol.h"
#include "base/messageCatalog.h"
#include "base/modbusCrc.h"
#include "image/sha256.h"
#include "platform/resources.h"

TFirmwareImage LoadImageFile(TImageRequest request) {
    request.AreaBytes = protocol::ImageBytes;
    // With no base given, the built-in image's base is used.
    if (!request.Base) request.Base = BuiltInImageBase();
    request.BaseHint = Tr("--base ADDRESS");
    return LoadFirmwareImage(request);
}

TImageFacts CurrentImageFacts(const std::string& file, const std::string& format) {
    TImageFacts facts;
    facts.File = file;
    // An empty file name means the built-in image, whatever format is passed.
    facts.Format = file.empty() ? "built-in" : format;
    // With no such resource, Bytes, Crc and Sha256 keep their defaults.
    if (const auto image = platform::FindModuleResource("STREAM0", platform::ResourceTypeStream)) {
        facts.Bytes = image->size();
        facts.Crc = ModbusCrc(*image);
        facts.Sha256 = Sha256Hex(*image);
    }
    return facts;
}

void UseImage(const std::string& bytes) {
    platform::RegisterLinkedResource("STREAM0", platform::ResourceTypeStream,
                                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}
