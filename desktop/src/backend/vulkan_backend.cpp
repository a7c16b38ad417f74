// See vulkan_backend.hpp. The headers are included first, so that the
// source's own includes are no-ops; its functions get names of our own.
#include <stdio.h>

#include <vulkan/vulkan.h>

#include <imgui.h>
#include <imgui_impl_vulkan.h>

// Compiles the toolkit's Vulkan source into this file and changes it through macros alone: its
// functions are renamed, its draws bind their own texture, and its swapchain images can also be
// copied from. That last change is this macro, which turns the flag into 0x10 | 0x01 = 0x11
// wherever the source uses it. It must follow vulkan.h, whose enum declares the same name.
#define VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT \
    static_cast<VkImageUsageFlagBits>(0x00000010 /* colour attachment */ | 0x00000001 /* transfer source */)
// Macros match whole names only, so types without a line here, such as ImGui_ImplVulkanH_Window,
// stay the header's own. A function left out would keep the toolkit's name and could clash with
// it.
#define ImGui_ImplVulkanH_CreateOrResizeWindow QvVk_CreateOrResizeWindow
#define ImGui_ImplVulkanH_CreateWindowCommandBuffers QvVk_CreateWindowCommandBuffers
#define ImGui_ImplVulkanH_CreateWindowSwapChain QvVk_CreateWindowSwapChain
#define ImGui_ImplVulkanH_DestroyFrame QvVk_DestroyFrame
#define ImGui_ImplVulkanH_DestroyFrameRenderBuffers QvVk_DestroyFrameRenderBuffers
#define ImGui_ImplVulkanH_DestroyFrameSemaphores QvVk_DestroyFrameSemaphores
#define ImGui_ImplVulkanH_DestroyWindow QvVk_DestroyWindow
#define ImGui_ImplVulkanH_DestroyWindowRenderBuffers QvVk_DestroyWindowRenderBuffers
#define ImGui_ImplVulkanH_GetMinImageCountFromPresentMode QvVk_GetMinImageCountFromPresentMode
#define ImGui_ImplVulkanH_SelectPresentMode QvVk_SelectPresentMode
#define ImGui_ImplVulkanH_SelectSurfaceFormat QvVk_SelectSurfaceFormat
#define ImGui_ImplVulkan_CreateDescriptorSetLayout QvVk_CreateDescriptorSetLayout
#define ImGui_ImplVulkan_CreateDeviceObjects QvVk_CreateDeviceObjects
#define ImGui_ImplVulkan_CreateFontSampler QvVk_CreateFontSampler
#define ImGui_ImplVulkan_CreateFontsTexture QvVk_CreateFontsTexture
#define ImGui_ImplVulkan_CreatePipeline QvVk_CreatePipeline
#define ImGui_ImplVulkan_CreatePipelineLayout QvVk_CreatePipelineLayout
#define ImGui_ImplVulkan_CreateShaderModules QvVk_CreateShaderModules
#define ImGui_ImplVulkan_DestroyDeviceObjects QvVk_DestroyDeviceObjects
#define ImGui_ImplVulkan_DestroyFontUploadObjects QvVk_DestroyFontUploadObjects
#define ImGui_ImplVulkan_GetBackendData QvVk_GetBackendData
#define ImGui_ImplVulkan_Init QvVk_Init
#define ImGui_ImplVulkan_LoadFunctions QvVk_LoadFunctions
#define ImGui_ImplVulkan_MemoryType QvVk_MemoryType
#define ImGui_ImplVulkan_NewFrame QvVk_NewFrame
#define ImGui_ImplVulkan_RenderDrawData QvVk_RenderDrawData
#define ImGui_ImplVulkan_SetMinImageCount QvVk_SetMinImageCount
#define ImGui_ImplVulkan_SetupRenderState QvVk_SetupRenderState
#define ImGui_ImplVulkan_Shutdown QvVk_Shutdown
#define ImGui_ImplVulkan_Data QvVk_Data
#define ImGui_ImplVulkanH_FrameRenderBuffers QvVk_FrameRenderBuffers
#define ImGui_ImplVulkanH_WindowRenderBuffers QvVk_WindowRenderBuffers

// Each draw binds the descriptor set of its own texture: the font's, or
// the one a figure's texture id names.
static void QvVk_BindTexture(VkCommandBuffer command_buffer, ImTextureID texture);
// A macro isn't expanded inside itself, so the inner call reaches the real Vulkan function. pcmd
// is the variable at the place of the call: the macro works only where one is in scope.
#define vkCmdDrawIndexed(cb, count, instances, first, vertex_offset, first_instance) \
    (QvVk_BindTexture(cb, pcmd->TextureId), vkCmdDrawIndexed(cb, count, instances, first, vertex_offset, first_instance))

#include QV_IMGUI_VULKAN_SOURCE

#undef vkCmdDrawIndexed

// Defined after the include because it needs QvVk_Data. The font's id is its image handle, so its
// set comes from the back end; any other id must itself be a descriptor set.
static void QvVk_BindTexture(VkCommandBuffer command_buffer, ImTextureID texture) {
    QvVk_Data* bd = QvVk_GetBackendData();
    VkDescriptorSet set = texture == reinterpret_cast<ImTextureID>(reinterpret_cast<intptr_t>(bd->FontImage))
                              ? bd->DescriptorSet
                              : reinterpret_cast<VkDescriptorSet>(texture);
    vkCmdBindDescriptorSets(command_buffer, VK_PIPELINE_BIND_POINT_GRAPHICS, bd->PipelineLayout, 0, 1, &set, 0, nullptr);
}

// A set for a figure's texture must be allocated with this layout to fit the pipeline. Call it
// only between QvVk_Init and QvVk_Shutdown, while the back end's data exists.
VkDescriptorSetLayout QvVk_TextureSetLayout() { return QvVk_GetBackendData()->DescriptorSetLayout; }
