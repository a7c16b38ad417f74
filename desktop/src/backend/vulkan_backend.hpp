// The toolkit's Vulkan back end built from its shipped source under names of
// our own, with two changes the prebuilt one lacks: swapchain images that can
// also be copied from (for screenshots), and a descriptor set bound per draw,
// so that figures' textures are drawn and not only the font.
#pragma once

#include <imgui.h>
#include <imgui_impl_vulkan.h>

bool QvVk_Init(ImGui_ImplVulkan_InitInfo* info, VkRenderPass render_pass);
void QvVk_Shutdown();
void QvVk_NewFrame();
void QvVk_RenderDrawData(ImDrawData* draw_data, VkCommandBuffer command_buffer, VkPipeline pipeline);
bool QvVk_CreateFontsTexture(VkCommandBuffer command_buffer);
void QvVk_DestroyFontUploadObjects();
void QvVk_CreateOrResizeWindow(VkInstance instance, VkPhysicalDevice physical_device, VkDevice device,
                                            ImGui_ImplVulkanH_Window* wd, uint32_t queue_family,
                                            const VkAllocationCallbacks* allocator, int w, int h,
                                            uint32_t min_image_count);
void QvVk_DestroyWindow(VkInstance instance, VkDevice device, ImGui_ImplVulkanH_Window* wd,
                                     const VkAllocationCallbacks* allocator);
VkSurfaceFormatKHR QvVk_SelectSurfaceFormat(VkPhysicalDevice physical_device, VkSurfaceKHR surface,
                                                         const VkFormat* request_formats, int request_formats_count,
                                                         VkColorSpaceKHR request_color_space);
// The layout of a texture's descriptor set (one combined image sampler);
// a set's handle is the texture id that the draws bind.
VkDescriptorSetLayout QvVk_TextureSetLayout();
