// The vulkan renderer on SDL2: an instance, the first device with a queue
// that draws and presents, the toolkit's Vulkan back end, figures' textures
// with a descriptor set each, and screenshots copied from the presented
// swapchain image.
#include <SDL.h>
#include <SDL_vulkan.h>

#include <cstring>
#include <mutex>
#include <vector>

#include <imgui_impl_sdl.h>

#include "desktop/src/app/log.hpp"
#include "desktop/src/backend/window_icon.hpp"
#include "desktop/src/backend/sdl_loop.hpp"
#include "desktop/src/backend/renderers.hpp"
#include "desktop/src/backend/vulkan_backend.hpp"

namespace desk {

namespace {

// Joins a short phrase with the numeric result code, for instance "no Vulkan device (VkResult
// -3)", so a report carries the driver's answer without a table of names.
std::string vk_error(const char* what, VkResult result) {
    return std::string(what) + " (VkResult " + std::to_string(static_cast<int>(result)) + ")";
}

// The Vulkan objects of a released texture.
struct TextureObjects {
    // Each handle starts as null and is filled in as its creation succeeds, so a half-built
    // texture can be released too: destroy() passes over the null ones.
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
    VkSampler sampler = VK_NULL_HANDLE;
    VkDescriptorSet set = VK_NULL_HANDLE;
};

// Textures released while frames may still use them. A texture dropped
// during a frame's layout is still named by that frame's draw lists, and
// frames submitted before may still sample it: its objects are destroyed
// only once the frame after its release has finished on the device. The
// serials count submitted frames; a texture may be dropped on any thread.
class TextureRetirement {
public:
    // The handles are copied, so the texture itself may go away at once. The entry is stamped with
    // the frame now being laid out, or the next one: with 4 frames submitted, a texture dropped
    // now gets 5 and stays until frame 5 has finished.
    void retire(const TextureObjects& objects) {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back({objects, submitted_ + 1});
    }
    // The serial of the frame about to be submitted.
    std::uint64_t next_serial() {
        // draw_frame takes a serial after each successful submission and files it under the
        // swapchain image used. Counting starts at 1, so a filed 0 means that no frame has used
        // that image yet.
        std::lock_guard<std::mutex> lock(mutex_);
        return ++submitted_;
    }
    // Every frame up to `serial` has finished: destroys what they could use.
    void finished(VkDevice device, VkDescriptorPool pool, std::uint64_t serial) {
        // Entries are moved out under the lock and destroyed after it is dropped, so a thread that
        // releases a texture does not wait for the driver calls.
        std::vector<TextureObjects> done;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            std::erase_if(waiting_, [&](const Waiting& w) {
                // The stamp itself counts as finished: with serial 5, entries stamped 5 or less go
                // and one stamped 6 stays.
                if (w.after > serial) return false;
                done.push_back(w.objects);
                return true;
            });
        }
        for (const TextureObjects& o : done) destroy(device, pool, o);
    }
    // The device is idle: every frame submitted so far has finished.
    void device_idle(VkDevice device, VkDescriptorPool pool) {
        std::uint64_t all = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Textures dropped since the last submission carry submitted_ + 1, so the extra one
            // takes them in as well. With 7 frames submitted, 8 empties the list. Callers must
            // therefore hold no draw lists that they still mean to submit.
            all = submitted_ + 1;  // nothing is being laid out either
        }
        // finished() takes the same mutex, which is not recursive, so the block above has to
        // release it first.
        finished(device, pool, all);
    }

private:
    static void destroy(VkDevice device, VkDescriptorPool pool, const TextureObjects& o) {
        // Users go before what they use: the set names the sampler and the view, the view names
        // the image, and the image is bound to the memory. The pool must be the one the set was
        // allocated from.
        if (o.set != VK_NULL_HANDLE) vkFreeDescriptorSets(device, pool, 1, &o.set);
        if (o.sampler != VK_NULL_HANDLE) vkDestroySampler(device, o.sampler, nullptr);
        if (o.view != VK_NULL_HANDLE) vkDestroyImageView(device, o.view, nullptr);
        if (o.image != VK_NULL_HANDLE) vkDestroyImage(device, o.image, nullptr);
        if (o.memory != VK_NULL_HANDLE) vkFreeMemory(device, o.memory, nullptr);
    }
    // A released texture's handles with the serial of the last frame that may name them.
    struct Waiting {
        TextureObjects objects;
        std::uint64_t after = 0;
    };
    // Guards both waiting_ and submitted_, since a stamp has to match the count at the moment its
    // entry is added.
    std::mutex mutex_;
    std::vector<Waiting> waiting_;
    std::uint64_t submitted_ = 0;
};

// What texture creation and host buffers need from the device. The handles are copies filled in by
// open_device() and are destroyed by VulkanSession, not here.
struct VulkanDevice {
    VkPhysicalDevice physical = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    VkDescriptorPool pool = VK_NULL_HANDLE;
    VkCommandPool uploads = VK_NULL_HANDLE;
    // Shared with each texture, so that a texture which outlives this struct still has a place to
    // hand its objects to.
    std::shared_ptr<TextureRetirement> retirement = std::make_shared<TextureRetirement>();

    // Finds the first memory type that the resource accepts and that has all the wanted
    // properties. Bit i of `allowed` stands for type i: with 0b1010 only types 1 and 3 are looked
    // at, and type 3 is chosen if type 1 lacks a property. UINT32_MAX means that none fits, and
    // callers must test for it before allocating.
    std::uint32_t memory_type(std::uint32_t allowed, VkMemoryPropertyFlags want) const {
        VkPhysicalDeviceMemoryProperties props;
        vkGetPhysicalDeviceMemoryProperties(physical, &props);
        for (std::uint32_t i = 0; i < props.memoryTypeCount; ++i) {
            if ((allowed & (1u << i)) && (props.memoryTypes[i].propertyFlags & want) == want) return i;
        }
        return UINT32_MAX;
    }

    // A buffer with host-visible memory; false when none could be made.
    bool host_buffer(VkDeviceSize size, VkBufferUsageFlags usage, VkBuffer& buffer, VkDeviceMemory& memory) const {
        VkBufferCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
        info.size = size;
        info.usage = usage;
        // On success the caller owns both handles and has to destroy them. After a false return
        // neither may be used, because the buffer may already have been destroyed below.
        if (vkCreateBuffer(device, &info, nullptr, &buffer) != VK_SUCCESS) return false;
        VkMemoryRequirements req;
        vkGetBufferMemoryRequirements(device, buffer, &req);
        VkMemoryAllocateInfo alloc{};
        alloc.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
        alloc.allocationSize = req.size;
        // Coherent memory is asked for so that the callers can map, copy and unmap without
        // flushing or invalidating ranges.
        alloc.memoryTypeIndex = memory_type(req.memoryTypeBits, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT |
                                                                    VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
        if (alloc.memoryTypeIndex == UINT32_MAX || vkAllocateMemory(device, &alloc, nullptr, &memory) != VK_SUCCESS) {
            vkDestroyBuffer(device, buffer, nullptr);
            return false;
        }
        vkBindBufferMemory(device, buffer, memory, 0);
        return true;
    }
};

// A figure's texture: an image, its view and sampler, and the descriptor set
// whose handle is the texture id. Released, its objects wait until no frame
// can use them.
class VulkanTexture : public Texture, public TextureObjects {
public:
    // Starts with no Vulkan objects; make_vulkan_texture fills them in one after another through
    // the public base.
    explicit VulkanTexture(std::shared_ptr<TextureRetirement> retirement) : retirement_(std::move(retirement)) {}
    // Destroys nothing itself, as frames in flight may still sample the image. It copies the
    // handles to the retirement list, which also holds when creation stopped halfway.
    ~VulkanTexture() override { retirement_->retire(*this); }
    // The draw binds this value as a descriptor set, so it must stay the plain handle. It is null
    // until the set has been allocated.
    void* id() const override { return reinterpret_cast<void*>(set); }

private:
    std::shared_ptr<TextureRetirement> retirement_;
};

// One layout change of a whole colour image, with its access and stages.
void transition(VkCommandBuffer cmd, VkImage image, VkImageLayout from, VkImageLayout to, VkAccessFlags src_access,
                VkAccessFlags dst_access, VkPipelineStageFlags src_stage, VkPipelineStageFlags dst_stage) {
    // Work in src_stage ends and its src_access writes become available before dst_stage goes on
    // with dst_access. A mask or stage that misses the real use lets the GPU read pixels that are
    // not there yet.
    VkImageMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    barrier.srcAccessMask = src_access;
    barrier.dstAccessMask = dst_access;
    barrier.oldLayout = from;
    barrier.newLayout = to;
    // The image stays with the same queue family, so no ownership transfer takes place.
    barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    // Covers one mip level and one array layer, which is all that the images made here have.
    barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    vkCmdPipelineBarrier(cmd, src_stage, dst_stage, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}

// Copies the staged pixels into the image and leaves it ready for sampling.
void record_upload(VkCommandBuffer cmd, VkBuffer staging, VkImage image, std::uint32_t w, std::uint32_t h) {
    // Coming from the undefined layout discards the old contents, which costs nothing because the
    // copy overwrites the whole image. No source access is named: submitting to the queue already
    // makes earlier host writes visible to the device.
    transition(cmd, image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
               VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_HOST_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
    // The row length and image height stay zero, which tells Vulkan that the rows are tightly
    // packed, as the memcpy into the staging buffer leaves them.
    VkBufferImageCopy region{};
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageExtent = {w, h, 1};
    vkCmdCopyBufferToImage(cmd, staging, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
    // Fragment shaders wait for the copy, and the layout becomes the one that the descriptor set
    // names.
    transition(cmd, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
               VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
               VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
}

// Builds the texture step by step and blocks until its pixels are on the device. `rgba` must hold
// width * height * 4 bytes without row padding. Any failure returns null; the half-built texture's
// destructor then retires whatever had been made by then.
std::shared_ptr<Texture> make_vulkan_texture(const VulkanDevice& vk, int width, int height, const std::uint8_t* rgba) {
    auto texture = std::make_shared<VulkanTexture>(vk.retirement);
    const std::uint32_t w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    VkImageCreateInfo image_info{};
    image_info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    image_info.imageType = VK_IMAGE_TYPE_2D;
    image_info.format = VK_FORMAT_R8G8B8A8_UNORM;
    image_info.extent = {w, h, 1};
    image_info.mipLevels = 1;
    image_info.arrayLayers = 1;
    image_info.samples = VK_SAMPLE_COUNT_1_BIT;
    image_info.tiling = VK_IMAGE_TILING_OPTIMAL;
    // The image is filled by a transfer and afterwards only sampled, so it needs these two usages
    // and no others.
    image_info.usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    image_info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    if (vkCreateImage(vk.device, &image_info, nullptr, &texture->image) != VK_SUCCESS) return nullptr;
    VkMemoryRequirements req;
    vkGetImageMemoryRequirements(vk.device, texture->image, &req);
    VkMemoryAllocateInfo alloc{};
    alloc.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    alloc.allocationSize = req.size;
    // Optimal tiling in device-local memory cannot be written from the host with a plain memcpy,
    // hence the staging buffer further down.
    alloc.memoryTypeIndex = vk.memory_type(req.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    if (alloc.memoryTypeIndex == UINT32_MAX ||
        vkAllocateMemory(vk.device, &alloc, nullptr, &texture->memory) != VK_SUCCESS) {
        return nullptr;
    }
    // Memory has to be bound before the view is made.
    vkBindImageMemory(vk.device, texture->image, texture->memory, 0);
    VkImageViewCreateInfo view_info{};
    view_info.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    view_info.image = texture->image;
    view_info.viewType = VK_IMAGE_VIEW_TYPE_2D;
    view_info.format = VK_FORMAT_R8G8B8A8_UNORM;
    view_info.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    if (vkCreateImageView(vk.device, &view_info, nullptr, &texture->view) != VK_SUCCESS) return nullptr;
    VkSamplerCreateInfo sampler_info{};
    sampler_info.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    sampler_info.magFilter = sampler_info.minFilter = VK_FILTER_LINEAR;
    sampler_info.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
    // With linear filtering, a repeating mode would blend the opposite edge into the border
    // pixels.
    sampler_info.addressModeU = sampler_info.addressModeV = sampler_info.addressModeW =
        VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    sampler_info.maxLod = 0.0f;
    if (vkCreateSampler(vk.device, &sampler_info, nullptr, &texture->sampler) != VK_SUCCESS) return nullptr;
    // The layout comes from the back end, so that the set matches the pipeline it will be bound
    // to.
    VkDescriptorSetLayout layout = QvVk_TextureSetLayout();
    VkDescriptorSetAllocateInfo set_info{};
    set_info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    set_info.descriptorPool = vk.pool;
    set_info.descriptorSetCount = 1;
    set_info.pSetLayouts = &layout;
    if (vkAllocateDescriptorSets(vk.device, &set_info, &texture->set) != VK_SUCCESS) {
        // Kept null so that the destructor does not pass on a set that was never allocated.
        texture->set = VK_NULL_HANDLE;
        return nullptr;
    }
    // The layout given here is the one the image will have when it is sampled. The upload that
    // brings it there comes later, which is in order because no draw uses the set before this
    // function returns.
    VkDescriptorImageInfo image_desc{texture->sampler, texture->view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
    VkWriteDescriptorSet write{};
    write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    write.dstSet = texture->set;
    write.descriptorCount = 1;
    write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    write.pImageInfo = &image_desc;
    vkUpdateDescriptorSets(vk.device, 1, &write, 0, nullptr);

    VkBuffer staging = VK_NULL_HANDLE;
    VkDeviceMemory staging_memory = VK_NULL_HANDLE;
    // Widened before multiplying: 32768 x 32768 pixels at 4 bytes make 4294967296, one more than
    // 32 bits can hold.
    const VkDeviceSize bytes = static_cast<VkDeviceSize>(w) * h * 4;
    if (!vk.host_buffer(bytes, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, staging, staging_memory)) return nullptr;
    void* mapped = nullptr;
    // From here on failures are gathered in `ok` instead of returning, so that the staging buffer
    // and its memory are freed on every path.
    bool ok = vkMapMemory(vk.device, staging_memory, 0, VK_WHOLE_SIZE, 0, &mapped) == VK_SUCCESS;
    if (ok) {
        std::memcpy(mapped, rgba, bytes);
        vkUnmapMemory(vk.device, staging_memory);
        VkCommandBufferAllocateInfo cmd_info{};
        cmd_info.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
        cmd_info.commandPool = vk.uploads;
        cmd_info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        cmd_info.commandBufferCount = 1;
        VkCommandBuffer cmd = VK_NULL_HANDLE;
        ok = vkAllocateCommandBuffers(vk.device, &cmd_info, &cmd) == VK_SUCCESS;
        if (ok) {
            VkCommandBufferBeginInfo begin{};
            begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
            begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
            vkBeginCommandBuffer(cmd, &begin);
            record_upload(cmd, staging, texture->image, w, h);
            vkEndCommandBuffer(cmd);
            VkSubmitInfo submit{};
            submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
            submit.commandBufferCount = 1;
            submit.pCommandBuffers = &cmd;
            ok = vkQueueSubmit(vk.queue, 1, &submit, VK_NULL_HANDLE) == VK_SUCCESS;
            // The command buffer and the staging memory may only be freed once the copy has ended.
            // This waits for everything on the queue, frames included, so each new texture costs a
            // stall.
            vkQueueWaitIdle(vk.queue);
            vkFreeCommandBuffers(vk.device, vk.uploads, 1, &cmd);
        }
    }
    vkDestroyBuffer(vk.device, staging, nullptr);
    vkFreeMemory(vk.device, staging_memory, nullptr);
    return ok ? texture : nullptr;
}

// Gives the shared SDL shell its way to make textures on this device. The name passed in plays no
// part, and a failed creation reaches tracked() as null.
struct VulkanShell : SdlShellBase {
    VulkanDevice vk;
    std::shared_ptr<Texture> make_texture(const std::string&, int width, int height,
                                          const std::uint8_t* rgba) override {
        return tracked(make_vulkan_texture(vk, width, height, rgba));
    }
};

// Owns the window, the device and everything made from them. open() builds them in order of
// dependence, draw_frame() runs once per turn of the event loop, and the destructor takes down
// however much was built, so open() can simply return at the first error.
struct VulkanSession {
    bool sdl = false;
    SDL_Window* window = nullptr;
    VkInstance instance = VK_NULL_HANDLE;
    VkPhysicalDevice physical = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    std::uint32_t family = 0;
    VkQueue queue = VK_NULL_HANDLE;
    VkDescriptorPool pool = VK_NULL_HANDLE;
    VkCommandPool uploads = VK_NULL_HANDLE;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    // The back end's window record: surface, swapchain, render pass, and the per-image frames with
    // their command buffers and fences.
    ImGui_ImplVulkanH_Window wd;
    // Each flag records that a step of open() was done and has to be undone; the destructor reads
    // them, as these steps leave no handle to test.
    bool swapchain = false, imgui = false, platform = false, renderer = false;
    // Set when the swapchain no longer fits the surface. It stays set until draw_frame() has made
    // a new one.
    bool rebuild = false;
    // The retirement serial of the frame last submitted with each swapchain image.
    std::vector<std::uint64_t> frame_serials;
    VulkanShell shell;
    std::unique_ptr<DesktopApp> app;

    ~VulkanSession() {
        // Nothing below may be destroyed while the device still works with it.
        if (device != VK_NULL_HANDLE) vkDeviceWaitIdle(device);
        // The app goes first, since the textures it lets go of join the retirement list, which the
        // next line empties while the pool and the device still exist.
        app.reset();
        if (device != VK_NULL_HANDLE) shell.vk.retirement->device_idle(device, pool);
        if (renderer) QvVk_Shutdown();
        if (platform) ImGui_ImplSDL2_Shutdown();
        if (imgui) ImGui::DestroyContext();
        if (swapchain) {
            QvVk_DestroyWindow(instance, device, &wd, nullptr);  // also the surface
        } else if (surface != VK_NULL_HANDLE) {
            vkDestroySurfaceKHR(instance, surface, nullptr);
        }
        if (uploads != VK_NULL_HANDLE) vkDestroyCommandPool(device, uploads, nullptr);
        if (pool != VK_NULL_HANDLE) vkDestroyDescriptorPool(device, pool, nullptr);
        if (device != VK_NULL_HANDLE) vkDestroyDevice(device, nullptr);
        if (instance != VK_NULL_HANDLE) vkDestroyInstance(instance, nullptr);
        if (window != nullptr) SDL_DestroyWindow(window);
        if (shell.wake) shell.wake->stop();
        if (sdl) SDL_Quit();
    }

    std::optional<std::string> open_device() {
        unsigned count = 0;
        // The first call only asks for the count, the second fills an array of that size.
        if (!SDL_Vulkan_GetInstanceExtensions(window, &count, nullptr)) {
            return std::string("no Vulkan surface extensions: ") + SDL_GetError();
        }
        std::vector<const char*> extensions(count);
        SDL_Vulkan_GetInstanceExtensions(window, &count, extensions.data());
        VkInstanceCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
        info.enabledExtensionCount = count;
        info.ppEnabledExtensionNames = extensions.data();
        if (VkResult r = vkCreateInstance(&info, nullptr, &instance); r != VK_SUCCESS) {
            // Set back to null so that the destructor does not destroy a handle that creation
            // never delivered. The device and the pools below are treated alike.
            instance = VK_NULL_HANDLE;
            return vk_error("no Vulkan instance", r);
        }
        // The surface comes before the choice of a device, because the choice depends on which
        // queue families can present to it.
        if (!SDL_Vulkan_CreateSurface(window, instance, &surface)) {
            return std::string("no Vulkan surface: ") + SDL_GetError();
        }
        std::uint32_t gpus = 0;
        vkEnumeratePhysicalDevices(instance, &gpus, nullptr);
        std::vector<VkPhysicalDevice> devices(gpus);
        vkEnumeratePhysicalDevices(instance, &gpus, devices.data());
        for (VkPhysicalDevice candidate : devices) {
            std::uint32_t n = 0;
            vkGetPhysicalDeviceQueueFamilyProperties(candidate, &n, nullptr);
            std::vector<VkQueueFamilyProperties> families(n);
            vkGetPhysicalDeviceQueueFamilyProperties(candidate, &n, families.data());
            // Takes the first family that fits on the first device that has one, in the driver's
            // order; devices are not ranked.
            for (std::uint32_t i = 0; i < n && physical == VK_NULL_HANDLE; ++i) {
                VkBool32 present = VK_FALSE;
                vkGetPhysicalDeviceSurfaceSupportKHR(candidate, i, surface, &present);
                // One family must do both, as a single queue serves for drawing, uploads and
                // presenting.
                if ((families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) && present) {
                    physical = candidate;
                    family = i;
                }
            }
            if (physical != VK_NULL_HANDLE) break;
        }
        // Reached as well when the driver lists no devices at all, since the loop then never runs.
        if (physical == VK_NULL_HANDLE) return std::string("no Vulkan device can draw to the window");
        const char* device_extensions[] = {"VK_KHR_swapchain"};
        const float priority = 1.0f;
        VkDeviceQueueCreateInfo queue_info{};
        queue_info.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
        queue_info.queueFamilyIndex = family;
        queue_info.queueCount = 1;
        queue_info.pQueuePriorities = &priority;
        VkDeviceCreateInfo device_info{};
        device_info.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
        device_info.queueCreateInfoCount = 1;
        device_info.pQueueCreateInfos = &queue_info;
        device_info.enabledExtensionCount = 1;
        device_info.ppEnabledExtensionNames = device_extensions;
        if (VkResult r = vkCreateDevice(physical, &device_info, nullptr, &device); r != VK_SUCCESS) {
            device = VK_NULL_HANDLE;
            return vk_error("no Vulkan device", r);
        }
        vkGetDeviceQueue(device, family, 0, &queue);
        // Each texture takes one set, and a released one keeps its set until its frame has
        // finished. The toolkit's back end gets the same pool, so 256 bounds all of them together;
        // beyond it, allocation may fail and make_vulkan_texture returns null.
        VkDescriptorPoolSize sizes[] = {{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 256}};
        VkDescriptorPoolCreateInfo pool_info{};
        pool_info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
        // Without this flag sets could not be freed one at a time, as the retirement list does.
        pool_info.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
        pool_info.maxSets = 256;
        pool_info.poolSizeCount = 1;
        pool_info.pPoolSizes = sizes;
        if (VkResult r = vkCreateDescriptorPool(device, &pool_info, nullptr, &pool); r != VK_SUCCESS) {
            pool = VK_NULL_HANDLE;
            return vk_error("no Vulkan descriptor pool", r);
        }
        VkCommandPoolCreateInfo uploads_info{};
        uploads_info.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
        uploads_info.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
        uploads_info.queueFamilyIndex = family;
        if (VkResult r = vkCreateCommandPool(device, &uploads_info, nullptr, &uploads); r != VK_SUCCESS) {
            uploads = VK_NULL_HANDLE;
            return vk_error("no Vulkan command pool", r);
        }
        // From here on the shell can make textures, though only after QvVk_Init, which has to come
        // before their set layout is asked for.
        shell.vk.physical = physical;
        shell.vk.device = device;
        shell.vk.queue = queue;
        shell.vk.pool = pool;
        shell.vk.uploads = uploads;
        return std::nullopt;
    }

    void make_swapchain() {
        // The size is taken in pixels, which differs from the window's size in points on
        // high-density displays.
        int w = 0, h = 0;
        SDL_Vulkan_GetDrawableSize(window, &w, &h);
        QvVk_CreateOrResizeWindow(instance, physical, device, &wd, family, nullptr, w, h, 2);
        swapchain = true;
    }

    std::optional<std::string> open(const LaunchSettings& settings) {
        ::setenv("SDL_VIDEO_X11_WMCLASS", app_id().c_str(), 0);
        if (std::optional<std::string> error = start_sdl_video(shell)) return error;
        // Set only after SDL has started, so that the destructor calls SDL_Quit only then.
        sdl = true;
        if (std::optional<std::string> error = create_sdl_window(shell, settings, SDL_WINDOW_VULKAN)) return error;
        window = shell.window;
        set_window_icon(window);
        if (std::optional<std::string> error = open_device()) return error;

        wd.Surface = surface;
        // Both formats hold four bytes per pixel, which the readback's size and byte order rely
        // on.
        const VkFormat formats[] = {VK_FORMAT_B8G8R8A8_UNORM, VK_FORMAT_R8G8B8A8_UNORM};
        wd.SurfaceFormat = QvVk_SelectSurfaceFormat(physical, surface, formats, 2, VK_COLORSPACE_SRGB_NONLINEAR_KHR);
        // FIFO is the mode that every Vulkan driver with a swapchain must offer, and it paces
        // frames to the display.
        wd.PresentMode = VK_PRESENT_MODE_FIFO_KHR;
        // Has to precede QvVk_Init, which takes the image count and the render pass that this call
        // puts into wd.
        make_swapchain();

        create_toolkit_context(shell);
        imgui = true;
        platform = ImGui_ImplSDL2_InitForVulkan(window);
        if (!platform) return std::string("the toolkit's SDL layer did not start");
        ImGui_ImplVulkan_InitInfo init{};
        init.Instance = instance;
        init.PhysicalDevice = physical;
        init.Device = device;
        init.QueueFamily = family;
        init.Queue = queue;
        init.DescriptorPool = pool;
        init.MinImageCount = 2;
        init.ImageCount = wd.ImageCount;
        init.CheckVkResultFn = nullptr;
        renderer = QvVk_Init(&init, wd.RenderPass);
        if (!renderer) return std::string("the toolkit's Vulkan layer did not start");
        if (std::optional<std::string> error = upload_fonts()) return error;
        // Comes last, so that whatever the app asks of the shell finds the device, the pools and
        // the fonts in place.
        app = make_app(shell, settings, kVulkan);
        return std::nullopt;
    }

    std::optional<std::string> upload_fonts() {
        // Borrows a frame's command buffer, which is free because no frame has been submitted yet.
        ImGui_ImplVulkanH_Frame& frame = wd.Frames[wd.FrameIndex];
        vkResetCommandPool(device, frame.CommandPool, 0);
        VkCommandBufferBeginInfo begin{};
        begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
        begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        vkBeginCommandBuffer(frame.CommandBuffer, &begin);
        QvVk_CreateFontsTexture(frame.CommandBuffer);
        vkEndCommandBuffer(frame.CommandBuffer);
        VkSubmitInfo submit{};
        submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
        submit.commandBufferCount = 1;
        submit.pCommandBuffers = &frame.CommandBuffer;
        if (VkResult r = vkQueueSubmit(queue, 1, &submit, VK_NULL_HANDLE); r != VK_SUCCESS) {
            return vk_error("the font upload failed", r);
        }
        // The upload buffers released next are read by the device until the copy has ended.
        vkDeviceWaitIdle(device);
        QvVk_DestroyFontUploadObjects();
        return std::nullopt;
    }

    // Copies the rendered image into a host buffer in the same command
    // buffer, between the render pass and presentation.
    struct Readback {
        VkBuffer buffer = VK_NULL_HANDLE;
        VkDeviceMemory memory = VK_NULL_HANDLE;
    };

    std::optional<Readback> record_readback(VkCommandBuffer cmd, VkImage image) {
        // Has to be recorded after the render pass has ended, as copies are not allowed inside
        // one. The result must go to take_readback(), and only after the frame's fence has
        // signalled.
        Readback rb;
        // An 800 x 600 window needs 800 * 600 * 4 = 1920000 bytes.
        VkDeviceSize size = static_cast<VkDeviceSize>(wd.Width) * wd.Height * 4;
        // Tried before anything is recorded, so on failure the command buffer is unchanged and the
        // frame is still drawn and presented.
        if (!shell.vk.host_buffer(size, VK_BUFFER_USAGE_TRANSFER_DST_BIT, rb.buffer, rb.memory)) return std::nullopt;

        transition(cmd, image, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                   VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT,
                   VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
        VkBufferImageCopy region{};
        region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.imageExtent = {static_cast<std::uint32_t>(wd.Width), static_cast<std::uint32_t>(wd.Height), 1};
        vkCmdCopyImageToBuffer(cmd, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, rb.buffer, 1, &region);
        // Presentation requires this layout again. No destination access is named, because the
        // semaphore that the present call waits on makes the image visible to it.
        transition(cmd, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
                   VK_ACCESS_TRANSFER_READ_BIT, 0, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT);
        return rb;
    }

    // The copied image as a picture; a picture without pixels when the
    // copy cannot be mapped.
    WindowPicture take_readback(const Readback& rb) {
        WindowPicture picture;
        picture.width = static_cast<std::uint32_t>(wd.Width);
        picture.height = static_cast<std::uint32_t>(wd.Height);
        void* mapped = nullptr;
        // Whether or not mapping succeeds, the buffer and its memory are freed below, so each
        // readback can be taken once.
        if (vkMapMemory(device, rb.memory, 0, VK_WHOLE_SIZE, 0, &mapped) == VK_SUCCESS) {
            picture.rgba.resize(static_cast<std::size_t>(wd.Width) * wd.Height * 4);
            std::memcpy(picture.rgba.data(), mapped, picture.rgba.size());
            vkUnmapMemory(device, rb.memory);
            bool bgra = wd.SurfaceFormat.format == VK_FORMAT_B8G8R8A8_UNORM;
            for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
                // Pictures are RGBA: the bytes 10, 20, 30 of a BGRA surface become 30, 20, 10.
                if (bgra) std::swap(picture.rgba[i], picture.rgba[i + 2]);
                // Alpha is made opaque, since what blending left in that channel has no meaning in
                // a screenshot.
                picture.rgba[i + 3] = 255;
            }
        }
        vkDestroyBuffer(device, rb.buffer, nullptr);
        vkFreeMemory(device, rb.memory, nullptr);
        return picture;
    }

    // Lays out, draws and presents one frame. An empty result means that the loop may go on, even
    // when this turn drew nothing; a text is an error for the loop.
    std::optional<std::string> draw_frame() {
        int w = 0, h = 0;
        SDL_Vulkan_GetDrawableSize(window, &w, &h);
        if (rebuild || w != wd.Width || h != wd.Height) {
            shell.present_forced = true;
            // A window without area, such as a minimised one, cannot have a swapchain. The old one
            // is kept and the test above tries again on the next turn.
            if (w > 0 && h > 0) {
                QvVk_CreateOrResizeWindow(instance, physical, device, &wd, family, nullptr, w, h, 2);  // waits idle
                wd.FrameIndex = 0;
                rebuild = false;
                // The new images have not been used by any frame yet, so the old serials must not
                // be read for them.
                frame_serials.assign(wd.ImageCount, 0);
                // Runs before this frame is laid out, so no draw list names the textures it
                // destroys.
                shell.vk.retirement->device_idle(device, pool);
            }
        }
        QvVk_NewFrame();
        std::optional<ImVec4> laid_out = lay_out_frame(shell, *app);
        // No layout came back, so there is nothing to draw; leaving before the acquire keeps the
        // semaphore and the swapchain image untouched.
        if (!laid_out) return std::nullopt;
        const ImVec4 clear = *laid_out;
        wd.ClearValue.color.float32[0] = clear.x;
        wd.ClearValue.color.float32[1] = clear.y;
        wd.ClearValue.color.float32[2] = clear.z;
        wd.ClearValue.color.float32[3] = 1.0f;
        // Semaphores have an index of their own, because one must be handed over before the
        // acquire tells which image comes next.
        VkSemaphore acquired = wd.FrameSemaphores[wd.SemaphoreIndex].ImageAcquiredSemaphore;
        VkSemaphore done = wd.FrameSemaphores[wd.SemaphoreIndex].RenderCompleteSemaphore;
        VkResult r = vkAcquireNextImageKHR(device, wd.Swapchain, UINT64_MAX, acquired, VK_NULL_HANDLE, &wd.FrameIndex);
        if (r == VK_ERROR_OUT_OF_DATE_KHR || r == VK_SUBOPTIMAL_KHR) {
            // This turn is given up and another is asked for, which begins by rebuilding the
            // swapchain. A pending picture request is still set and is met by a later frame.
            rebuild = true;
            shell.wake->repaint();
            return std::nullopt;
        }
        if (r != VK_SUCCESS) return vk_error("the swapchain gave no image", r);
        ImGui_ImplVulkanH_Frame& frame = wd.Frames[wd.FrameIndex];
        // Waits for the last frame that used this image, as its command buffer is about to be
        // recorded anew. If that was frame 7, frames 1 to 7 are done, so textures stamped up to 7
        // can go while one stamped 8 stays.
        vkWaitForFences(device, 1, &frame.Fence, VK_TRUE, UINT64_MAX);
        // The swapchain made in open() leaves frame_serials empty, so it gets its size here on the
        // first frame.
        if (frame_serials.size() != wd.ImageCount) frame_serials.assign(wd.ImageCount, 0);
        // The queue finishes frames in the order they were submitted.
        shell.vk.retirement->finished(device, pool, frame_serials[wd.FrameIndex]);
        // Reset only now that nothing returns before the submission. Reset ahead of an early
        // return, the fence would never signal and the next wait for this image would hang.
        vkResetFences(device, 1, &frame.Fence);
        vkResetCommandPool(device, frame.CommandPool, 0);
        VkCommandBufferBeginInfo begin{};
        begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
        begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        vkBeginCommandBuffer(frame.CommandBuffer, &begin);
        VkRenderPassBeginInfo pass{};
        pass.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
        pass.renderPass = wd.RenderPass;
        pass.framebuffer = frame.Framebuffer;
        pass.renderArea.extent = {static_cast<std::uint32_t>(wd.Width), static_cast<std::uint32_t>(wd.Height)};
        pass.clearValueCount = 1;
        pass.pClearValues = &wd.ClearValue;
        vkCmdBeginRenderPass(frame.CommandBuffer, &pass, VK_SUBPASS_CONTENTS_INLINE);
        QvVk_RenderDrawData(ImGui::GetDrawData(), frame.CommandBuffer, VK_NULL_HANDLE);
        vkCmdEndRenderPass(frame.CommandBuffer);
        std::optional<Readback> readback;
        bool shot = shell.picture_requested;
        // Cleared before the outcome is known: when the copy fails, the request is answered with
        // an empty picture and not tried again.
        shell.picture_requested = false;
        if (shot) readback = record_readback(frame.CommandBuffer, frame.Backbuffer);
        vkEndCommandBuffer(frame.CommandBuffer);
        // Only writing to the image has to wait for the acquire; earlier stages may already run.
        VkPipelineStageFlags wait_stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
        VkSubmitInfo submit{};
        submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
        submit.waitSemaphoreCount = 1;
        submit.pWaitSemaphores = &acquired;
        submit.pWaitDstStageMask = &wait_stage;
        submit.commandBufferCount = 1;
        submit.pCommandBuffers = &frame.CommandBuffer;
        // Drawing waits for `acquired` and signals `done`, and presentation waits for `done`, so
        // the image is not shown before it is complete.
        submit.signalSemaphoreCount = 1;
        submit.pSignalSemaphores = &done;
        if (VkResult s = vkQueueSubmit(queue, 1, &submit, frame.Fence); s != VK_SUCCESS) {
            return vk_error("the frame could not be submitted", s);
        }
        frame_serials[wd.FrameIndex] = shell.vk.retirement->next_serial();
        if (shot) {
            // The copy belongs to this very frame, so the picture can only be read once its fence
            // has signalled. Frames without a picture skip this wait.
            vkWaitForFences(device, 1, &frame.Fence, VK_TRUE, UINT64_MAX);
            // Without memory for the copy the picture has no pixels.
            app->picture = readback ? take_readback(*readback)
                                    : WindowPicture{static_cast<std::uint32_t>(wd.Width),
                                                    static_cast<std::uint32_t>(wd.Height), {}};
        }
        VkPresentInfoKHR present{};
        present.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
        present.waitSemaphoreCount = 1;
        present.pWaitSemaphores = &done;
        present.swapchainCount = 1;
        present.pSwapchains = &wd.Swapchain;
        present.pImageIndices = &wd.FrameIndex;
        r = vkQueuePresentKHR(queue, &present);
        if (r == VK_ERROR_OUT_OF_DATE_KHR || r == VK_SUBOPTIMAL_KHR) {
            // Unlike at the acquire, the frame has been submitted by now, so the turn ends
            // normally and the next one rebuilds.
            rebuild = true;
        } else if (r != VK_SUCCESS) {
            return vk_error("the frame could not be presented", r);
        }
        // Goes round the semaphore pairs: with 3 images 0, 1, 2, then 0 again, whatever image
        // indices the acquires return.
        wd.SemaphoreIndex = (wd.SemaphoreIndex + 1) % wd.ImageCount;
        return std::nullopt;
    }
};

}  // namespace

std::optional<std::string> run_sdl_vulkan(const LaunchSettings& settings) {
    VulkanSession session;
    // Leaving here runs the session's destructor, which undoes the steps that open() had
    // completed.
    if (std::optional<std::string> error = session.open(settings)) return error;
    // The callback refers to the local session, which lives until the loop has returned.
    return run_event_loop(session.shell, *session.app, [&session] { return session.draw_frame(); });
}

}  // namespace desk
