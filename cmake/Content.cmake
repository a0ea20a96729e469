# kids_content_tree(target_name manifest output_dir)
# Adds target_name (part of the default build) that runs kids-content on the manifest and
# writes the tree into output_dir. It runs again when the manifest, a file it copies or the
# tool itself changes, and when the tree's marker file is gone.
function(kids_content_tree target_name manifest output_dir)
  get_filename_component(manifest "${manifest}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(output_dir "${output_dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  set(marker "${output_dir}/.kids-content-tree")
  set(depfile "${CMAKE_CURRENT_BINARY_DIR}/${target_name}.d")
  add_custom_command(
    OUTPUT "${marker}"
    COMMAND kids-content --depfile "${depfile}" "${manifest}" "${output_dir}"
    DEPENDS kids-content "${manifest}"
    DEPFILE "${depfile}"
    COMMENT "Building content tree ${target_name} from ${manifest}"
    VERBATIM)
  add_custom_target(${target_name} ALL DEPENDS "${marker}")
endfunction()
